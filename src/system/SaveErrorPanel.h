// The full-screen panel the save store puts up when its files cannot be used: a
// message (line breaks written "<br>"), an optional button with its handler, and a
// view that draws it. Showing it halts the database layer until the next start.
#pragma once

#include <functional>
#include <memory>
#include <string>

class SaveErrorPanelView {
 public:
  virtual ~SaveErrorPanelView() = default;
  // buttonLabel empty: no button.
  virtual void show(const std::string& message, const std::string& buttonLabel) = 0;
  virtual void hide() = 0;

  // Set by the panel that uses the view; a drawn view calls it when its button is clicked.
  std::function<void()> pressed;
};

// Draws nothing; stands in until a drawn panel is attached (the panel logs what it shows).
class UndrawnSaveErrorPanelView : public SaveErrorPanelView {
 public:
  void show(const std::string&, const std::string&) override {}
  void hide() override {}
};

class SaveErrorPanel {
 public:
  using Handler = std::function<void()>;

  SaveErrorPanel();
  ~SaveErrorPanel();
  SaveErrorPanel(const SaveErrorPanel&) = delete;
  SaveErrorPanel& operator=(const SaveErrorPanel&) = delete;

  // Replaces what is shown, and writes it as an error line; the previous button's
  // handler is dropped.
  void show(const std::string& message, const std::string& buttonLabel = "", Handler handler = {});
  // Takes the panel away (a save failure that has mended itself).
  void hide();
  // A click on the button: runs the current handler (none without a button).
  void pressButton();

  bool isShown() const { return shown_; }
  const std::string& message() const { return message_; }
  const std::string& buttonLabel() const { return buttonLabel_; }
  bool hasButton() const { return !buttonLabel_.empty(); }

  // A new view takes over and shows the panel at once if it is up.
  void setView(std::shared_ptr<SaveErrorPanelView> view);
  // The view given to panels made from now on (the log view when none is set).
  static void setDefaultView(std::shared_ptr<SaveErrorPanelView> view);

 private:
  void attach();
  void detach();

  std::shared_ptr<SaveErrorPanelView> view_;
  std::string message_;
  std::string buttonLabel_;
  Handler handler_;
  bool shown_ = false;
};
