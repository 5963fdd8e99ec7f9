/*
 * Builds a sunken, centred label whose context menu is filled from the widget's own action list,
 * so Copy and actions added elsewhere reach it alike.
 */
#include "gui/widgets/panel_label.h"

#include <QMenu>

#include "core/desktop/beep.h"
#include "core/desktop/clipboard.h"
#include "core/text/errors.h"
#include "gui/widgets/accessibility.h"
#include "gui/widgets/palettes.h"

PanelLabel::PanelLabel(QWidget* parent, ColorPair colors) : QLabel(parent) {
  InstallAccessibleFactory();
  setTextFormat(Qt::PlainText);
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
  setAlignment(Qt::AlignCenter);
  SetBackground(this, colors);
}

void PanelLabel::OfferCopy() {
  if (copy_ != nullptr) return;
  copy_ = new QAction(CopyActionName(), this);
  connect(copy_, &QAction::triggered, this, &PanelLabel::Copy);
  // With no actions yet, value(0) is null and insertAction appends; otherwise Copy goes ahead of
  // the first.
  insertAction(actions().value(0), copy_);
}

void PanelLabel::Copy() {
  try {
    Runtime::ClipboardSetText(text().toStdString());
  } catch (const Runtime::Exception&) {
    Runtime::MessageBeep(Runtime::kBeepWarning);
  }
}

void PanelLabel::contextMenuEvent(QContextMenuEvent* event) {
  if (actions().isEmpty()) {
    QLabel::contextMenuEvent(event);
    return;
  }
  auto* menu = new QMenu(this);
  // popup() returns at once, so the menu lives on the heap and goes when closed; the panel still
  // owns Copy.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addActions(actions());
  menu->popup(event->globalPos());
  event->accept();
}
