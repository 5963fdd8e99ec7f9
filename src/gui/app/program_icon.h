// The program's icon in every size installed with it, for the windows' title
// bars, task bars and docks.
//
//   window->setWindowIcon(ProgramIcon());  // 16, 24, 32, 48, 64, 128, 256 px
//
// A size is read from the resources (":/icons/tovycalc-32.png") when the window
// system asks for it and not kept: the window system holds its own copy.
#pragma once

#include <QIcon>

QIcon ProgramIcon();
