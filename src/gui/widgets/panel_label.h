// A panel with a lowered inner bevel and centred caption. Screen readers
// get its accessible name (when set) as its name and its caption as its
// text, so that a result panel reads as "Miles / Gallon" showing "36.37".
//
// A panel that offers Copy (OfferCopy: the windows' result panels) has a
// menu with "Copy" on a right click or the Menu key's context menu event,
// and screen readers get the same as its accessible action "Copy": its
// text, as the panel shows it, goes to the clipboard. A panel takes no
// focus and draws nothing more for it. Other actions added to the panel
// (QWidget::addAction) join its menu after Copy. A panel without actions
// leaves the context menu event to its window.
#pragma once

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QString>
#include <QWidget>

#include "gui/widgets/colors.h"

class PanelLabel : public QLabel {
 public:
  PanelLabel(QWidget* parent, ColorPair colors);

  // The menu entry's and the accessible action's name.
  static QString CopyActionName() { return QStringLiteral("Copy"); }

  // Gives the panel its Copy, once.
  void OfferCopy();
  bool OffersCopy() const { return copy_ != nullptr; }
  // Puts the panel's text on the clipboard (Runtime::ClipboardSetText); a
  // clipboard that refuses it sounds the warning beep, the panel has no
  // other way to say so.
  void Copy();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QAction* copy_ = nullptr;
};
