// A notice that screen readers announce and nothing draws: an empty widget
// of no size with the notification role. Say() gives it the text and shows
// it afresh, which a reader (Orca) speaks as a notification, whatever has
// the focus. Qt 6.4 has no announcement of its own.
//
//   notice->Say("Miles / Gallon 36.37, Miles / Litre 8.00, ...");
#pragma once

#include <QString>
#include <QWidget>

class ScreenReaderNotice : public QWidget {
 public:
  explicit ScreenReaderNotice(QWidget* parent);
  void Say(const QString& text);
};
