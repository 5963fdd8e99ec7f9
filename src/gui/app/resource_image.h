// Pictures compiled into the program, read in the format they are stored in.
//
//   QImage strip = ResourceImage(":/glyphs/BBCOK.xpm", "xpm");
//   label->setPixmap(ResourcePixmap(":/pictures/fuel_gauge.png", "png"));
//
// Qt is told the format and not to guess it: a guess loads every image plugin
// installed (SVG, JPEG, GIF, ICO, ...) to ask each whether it knows the data,
// which costs the start time and memory for formats the program never uses.
// A missing or unreadable picture gives a null image.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

QImage ResourceImage(const QString& path, const char* format);
QPixmap ResourcePixmap(const QString& path, const char* format);
