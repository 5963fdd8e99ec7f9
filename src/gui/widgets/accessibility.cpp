#include "gui/widgets/accessibility.h"

#include <QAccessibleWidget>
#include <QComboBox>

#include "gui/widgets/panel_label.h"

void NameAfterCaption(QWidget* control, const char* caption,
                      const std::map<QString, QLabel*>& captions) {
  const QString text = QString::fromUtf8(caption);
  control->setAccessibleName(text.trimmed());
  const auto label = captions.find(text);
  if (label == captions.end()) return;
  // On Linux a list's own name is its selected item: screen readers name it
  // by its label alone, so a list takes the label from a box beside it.
  if (label->second->buddy() == nullptr || qobject_cast<QComboBox*>(control) != nullptr) {
    label->second->setBuddy(control);
  }
}

namespace {
constexpr const char* kAccessibleRoleProperty = "tovyAccessibleRole";

// A panel reads as static text named by its caption, whose text (through the
// text interface) is the figure it shows: read-only, no cursor, no selection.
class AccessiblePanel : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit AccessiblePanel(QLabel* panel) : QAccessibleWidget(panel, QAccessible::StaticText) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return Shown();
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) return Shown();
    return QAccessibleWidget::text(kind);
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(int start, int end) const override { return Shown().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(Shown().size()); }
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  QString Shown() const { return static_cast<const QLabel*>(widget())->text(); }
};

QAccessibleInterface* ProgramAccessible(const QString&, QObject* object) {
  if (!object->isWidgetType()) return nullptr;
  if (auto* panel = dynamic_cast<PanelLabel*>(object)) return new AccessiblePanel(panel);
  const QVariant role = object->property(kAccessibleRoleProperty);
  if (!role.isValid()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object),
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
