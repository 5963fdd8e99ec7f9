// Counts the events of one type that reach a widget, for as long as the
// counter lives.
//
//   int shown = 0;
//   TestingSupport::EventCounter shows(notice, QEvent::Show, &shown);
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace TestingSupport {

class EventCounter : public QObject {
 public:
  EventCounter(QWidget* widget, QEvent::Type type, int* count) : type_(type), count_(count) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_) ++*count_;
    return false;
  }

 private:
  QEvent::Type type_;
  int* count_;
};

}  // namespace TestingSupport
