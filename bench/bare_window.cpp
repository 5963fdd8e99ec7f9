// The yardstick for start-up: a bare Qt Widgets window with one edit box and
// one button, built with the same compiler and flags as the program.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare window"));
  window.resize(516, 362);
  auto* edit = new QLineEdit(&window);
  edit->setGeometry(30, 100, 94, 22);
  auto* button = new QPushButton(QStringLiteral("&Apply"), &window);
  button->setGeometry(98, 324, 84, 32);
  window.show();
  return app.exec();
}
