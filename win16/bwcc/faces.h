// The pictures of BWCC's standard buttons: a green tick for OK, a red cross
// for Cancel, a blue question mark for Help. Drawn as shapes, so they stay
// sharp at any size and screen scale.
#pragma once

#define WIN16_GATE bwcc
#include "win16/module_gate.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace win16::bwcc {

enum class Face { None, Ok, Cancel, Help };

// The face a BorBtn push button of this id wears (ids 1, 2 and 998).
Face faceForId(int id);
// The word shown beside the picture: "OK", "Cancel", "Help".
QString faceWord(Face face);
// Paints the picture into the square box; greyed when disabled.
void paintFacePicture(QPainter &p, Face face, const QRectF &box, bool enabled);

} // namespace win16::bwcc
