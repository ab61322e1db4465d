#pragma once

#include <QColor>
#include <QPushButton>
#include <functional>

// A button showing a colour; pressing it (mouse, Space or Enter) opens the
// platform colour dialog, and a colour chosen there is shown and announced.
class TOLMColorWell : public QPushButton {
  Q_OBJECT
 public:
  // Returns the colour picked, or an invalid colour when the user cancelled.
  using Chooser = std::function<QColor(const QColor& current, QWidget* parent, const QString& title)>;

  explicit TOLMColorWell(QWidget* parent = nullptr);

  const QColor& color() const { return color_; }
  // Shows the colour; announces nothing.
  void setColor(const QColor& color);
  // Replaces the colour dialog (tests choose without one).
  void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }
  // Asks for a colour as a press does.
  void chooseColor();

  QSize sizeHint() const override;

 signals:
  // The user chose a colour.
  void colorChosen(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  Chooser chooser_;
};
