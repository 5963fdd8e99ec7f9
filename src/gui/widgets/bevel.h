// A decorative frame: an etched box, or one etched line along its left or
// top edge. It takes no mouse events: the controls under it get them.
#pragma once

#include <QWidget>

class Bevel : public QWidget {
 public:
  enum class Shape { Frame, LeftLine, TopLine };
  Bevel(QWidget* parent, Shape shape, bool raised = false);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Shape shape_;
  bool raised_;
};
