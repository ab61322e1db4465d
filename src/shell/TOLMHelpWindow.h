#pragma once

#include <QWidget>

class QKeyEvent;
class QTextBrowser;

// Shows the help document "Usage". Escape closes it.
class TOLMHelpWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TOLMHelpWindow(QWidget* parent = nullptr);
  QTextBrowser* helpView() const { return helpView_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QTextBrowser* helpView_;
};
