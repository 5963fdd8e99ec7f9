// The program's icon in every size installed with it, for the windows' title
// bars, task bars and docks.
//
//   window->setWindowIcon(ProgramIcon());  // offers 16, 24, 32, 48 and 64 px
//   ProgramIcon().pixmap(QSize(256, 256));  // the 256 px file, read now
//
// The sizes offered are compiled in as pixels, so that a window given the
// icon decodes nothing; a window system copies every size offered. 128 and
// 256 px are read from the resources (":/icons/tovycalc-256.png") only when
// asked for, and each size is made once per icon.
#pragma once

#include <QIcon>

QIcon ProgramIcon();
