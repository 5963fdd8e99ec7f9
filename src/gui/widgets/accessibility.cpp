#include "gui/widgets/accessibility.h"

#include <QAccessibleWidget>
#include <QComboBox>

#include "gui/widgets/accessible_controls.h"
#include "gui/widgets/drop_down_list.h"
#include "gui/widgets/filtered_box.h"
#include "gui/widgets/panel_label.h"

void NameAfterCaption(QWidget* control, QLabel* caption) {
  // The caption's spoken words: a reader names a labelled control by them.
  control->setAccessibleName(caption->accessibleName());
  // On Linux a list's own name is its selected item: screen readers name it
  // by its label alone, so a list takes the label from a box beside it.
  if (caption->buddy() == nullptr || qobject_cast<QComboBox*>(control) != nullptr) {
    caption->setBuddy(control);
  }
}

namespace {
constexpr const char* kAccessibleRoleProperty = "tovyAccessibleRole";

QAccessibleInterface* ProgramAccessible(const QString&, QObject* object) {
  if (!object->isWidgetType()) return nullptr;
  if (auto* panel = dynamic_cast<PanelLabel*>(object)) return new AccessiblePanel(panel);
  if (auto* box = dynamic_cast<FilteredBox*>(object)) return new AccessibleBox(box);
  if (auto* list = dynamic_cast<DropDownList*>(object)) return new AccessibleList(list);
  const QVariant role = object->property(kAccessibleRoleProperty);
  if (!role.isValid()) return nullptr;
  return new ModalAwareAccessible(static_cast<QWidget*>(object),
                                  static_cast<QAccessible::Role>(role.toInt()));
}
}  // namespace

void InstallAccessibleFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(ProgramAccessible);
    return true;
  }();
  (void)installed;
}

void SetAccessibleRole(QWidget* window, QAccessible::Role role) {
  InstallAccessibleFactory();
  window->setProperty(kAccessibleRoleProperty, static_cast<int>(role));
}
