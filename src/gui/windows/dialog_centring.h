// DialogCentring: centres the form that owns it over a reference form.
//
//   auto* center = new DialogCentring(dialog);   // Center is true
//   center->ReferenceForm = mainWindow;
//   center->CenterForm();                     // dialog moved over mainWindow
#pragma once

#include <QObject>
#include <QWidget>

class DialogCentring : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool Center MEMBER Center)

 public:
  // The owner keeps its designed place: nothing but CenterForm moves it.
  explicit DialogCentring(QWidget* owner);

  bool Center = true;
  QWidget* const OwnerForm;
  QWidget* ReferenceForm = nullptr;

  // Moves OwnerForm so that its client area is centred on ReferenceForm's,
  // measured from ReferenceForm's outer top-left corner. Does nothing when
  // Center is false or no reference is set.
  Q_INVOKABLE void CenterForm();
};
