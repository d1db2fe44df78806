#pragma once

#include "core/reporttemplate.h"

#include <QRectF>
#include <QString>

class QPainter;
class QPrinter;

// Paints a filled report template (core/reporttemplate.h) with QPainter: on
// any paint device, on a printer, or into a PDF file.
namespace report {

// Paints the template's page into `target` (device coordinates), which
// stands for the whole page: millimetres are scaled by its width.
void paint(QPainter& painter, const Template& layout, const Values& values, const QRectF& target);

// Prints the report as one page of the template's size on the whole paper.
void print(QPrinter& printer, const Template& layout, const Values& values);

// Writes the report to `path` as a one-page PDF of the template's size;
// EInOutError when the file cannot be written.
void savePdf(const QString& path, const Template& layout, const Values& values);

} // namespace report
