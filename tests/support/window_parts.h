// The parts of a window that have no id in its view interface, found as a
// user or a screen reader finds them: a button by its caption, the notice
// that speaks to screen readers. A part that is not there, or not alone,
// ends the test with its name.
//
//   FindButton(window, "Apply")->click();   // the "&Apply" button, as pressed
//   FindNotice(window)->accessibleName();   // what was last announced
//   ControlsAs<PanelLabel>(window, {Control::TotalCostPanel, Control::SavingPanel});
#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <initializer_list>

#include "gui/buttons/color_button.h"
#include "gui/widgets/screen_reader_notice.h"

namespace TestingSupport {

// The one button of `window` whose caption, without its access key's "&",
// is `caption`.
inline ColorButton* FindButton(const QWidget& window, const QString& caption) {
  QList<ColorButton*> found;
  for (ColorButton* button : window.findChildren<ColorButton*>()) {
    if (QString(button->text()).remove(QLatin1Char('&')) == caption) found << button;
  }
  if (found.size() != 1) {
    qFatal("%d buttons \"%s\" in %s", static_cast<int>(found.size()), qPrintable(caption),
           qPrintable(window.metaObject()->className()));
  }
  return found.front();
}

// The one screen reader notice of `window`.
inline ScreenReaderNotice* FindNotice(const QWidget& window) {
  // The notice has no meta-object of its own to find it by.
  QList<ScreenReaderNotice*> found;
  for (QWidget* child : window.findChildren<QWidget*>()) {
    if (auto* notice = dynamic_cast<ScreenReaderNotice*>(child)) found << notice;
  }
  if (found.size() != 1) {
    qFatal("%d screen reader notices in %s", static_cast<int>(found.size()),
           qPrintable(window.metaObject()->className()));
  }
  return found.front();
}

// The controls `ids` of `window`, each as a `Widget`, in the order given.
template <class Widget, class Window, class Id>
QList<Widget*> ControlsAs(Window& window, std::initializer_list<Id> ids) {
  QList<Widget*> controls;
  for (Id id : ids) controls << window.template ControlAs<Widget>(id);
  return controls;
}

}  // namespace TestingSupport
