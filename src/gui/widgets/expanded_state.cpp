/*
 * Reports that a control opened or closed, through a replacement function when one is set and
 * otherwise by two routes in turn. Qt's own accessibility event goes first, then two hand-built
 * D-Bus signals. The replacement is looked up on each call, so a change applies from the next
 * report.
 */
#include "gui/widgets/expanded_state.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QString>
#include <QVariant>

#include "core/base/replaceable.h"

namespace {

// The names under which Qt's bridge publishes the program on the
// accessibility bus.
constexpr const char* kBridgeConnection = "a11y";
constexpr const char* kObjectPathPrefix = "/org/a11y/atspi/accessible/";
constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
constexpr const char* kObjectEvents = "org.a11y.atspi.Event.Object";

// "object:state-changed:NAME" with the value `on`, in the form the bridge
// sends its own: kind, detail 1, detail 2, data, and the application's root.
void SendStateChanged(QDBusConnection& bus, const QString& path, const char* name, bool on) {
  QDBusMessage signal = QDBusMessage::createSignal(path, QLatin1String(kObjectEvents),
                                                   QStringLiteral("StateChanged"));
  QDBusArgument root;
  // The structure makes the bus name and the path one argument of the signal, not two.
  root.beginStructure();
  root << bus.baseService() << QDBusObjectPath(QLatin1String(kRootPath));
  root.endStructure();
  signal << QString::fromLatin1(name) << (on ? 1 : 0) << 0
         << QVariant::fromValue(QDBusVariant(QVariant(0))) << QVariant::fromValue(root);
  bus.send(signal);
}

struct ExpandedTellerHook;
auto& Teller() {
  return Runtime::Replaceable<ExpandedTellerHook, void(QWidget&, bool)>();
}

}  // namespace

void SetExpandedTeller(std::function<void(QWidget& control, bool expanded)> teller) {
  Teller() = std::move(teller);
}

void TellExpanded(QWidget& control, bool expanded) {
  if (const auto& teller = Teller()) {
    teller(control, expanded);
    return;
  }
  if (!QAccessible::isActive()) return;
  QAccessible::State changed;
  // These flags mark which states changed, not their new values, so both are set for opening and
  // closing alike.
  changed.expanded = true;
  changed.collapsed = true;
  QAccessibleStateChangeEvent change(&control, changed);
  QAccessible::updateAccessibility(&change);

  // This constructor only looks up an existing connection by name; without one, isConnected() is
  // false and no signal is sent.
  QDBusConnection bus{QString::fromLatin1(kBridgeConnection)};
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&control);
  if (!bus.isConnected() || accessible == nullptr) return;
  const QString path =
      QLatin1String(kObjectPathPrefix) + QString::number(QAccessible::uniqueId(accessible));
  // The two are opposites: opening sends expanded 1, then collapsed 0.
  SendStateChanged(bus, path, "expanded", expanded);
  SendStateChanged(bus, path, "collapsed", !expanded);
}
