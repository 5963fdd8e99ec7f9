// DialogCentring: centres the form that owns it over a reference form.
//
//   auto* centring = new DialogCentring(dialog);  // center is true
//   centring->reference_form = mainWindow;
//   centring->CenterForm();   // dialog moved over mainWindow
#pragma once

#include <QObject>
#include <QWidget>

class DialogCentring : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool Center MEMBER center)

 public:
  // The owner keeps its designed place: nothing but CenterForm moves it.
  explicit DialogCentring(QWidget* owner);

  bool center = true;
  QWidget* const owner_form;
  QWidget* reference_form = nullptr;

  // Moves owner_form so that its client area is centred on reference_form's,
  // measured from reference_form's outer top-left corner. Does nothing when
  // center is false or no reference is set.
  Q_INVOKABLE void CenterForm();
};
