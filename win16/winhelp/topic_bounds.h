// What one topic of a help file may hold, checked as the file is read and
// so before any topic is laid out: laying out text costs far more than its
// bytes suggest (elements nested thousands deep, one paragraph of
// megabytes, tens of thousands of list items or table cells each take
// minutes), and a table lays out what it holds twice over, so that every
// table around a part of a topic doubles what that part costs. The viewer
// must stay responsive whatever a file holds: elements and characters
// count twice for each table they are in, and the bounds are far beyond
// what any help topic needs. The program's own largest topic nests 6 deep,
// holds about 100 elements and 4,000 characters, and no table in a table.
#pragma once

#define WIN16_GATE winhelp
#include "win16/module_gate.h"

#include <QString>
#include <QStringView>

namespace win16::winhelp {

inline constexpr int kMaxTopicDepth = 32;          // elements inside one another
inline constexpr int kMaxTableDepth = 3;           // tables inside one another
inline constexpr int kMaxTopicElements = 2000;     // elements, as counted
inline constexpr qsizetype kMaxParagraph = 16384;  // characters of one paragraph
inline constexpr qsizetype kMaxTopicText = 262144; // characters and attribute values, as counted

// One topic as it is read, element by element. Each call returns why the
// topic breaks a bound, as a phrase, or an empty string.
class TopicBounds {
  public:
    // An element starts inside the topic; `attributes` is the length of its
    // attribute values together.
    QString start(QStringView element, qsizetype attributes);
    // An element inside the topic ends.
    void end(QStringView element);
    // Characters of the topic's text.
    QString text(qsizetype characters);

  private:
    // Whether the element keeps to the line of the text around it (b, a,
    // img, ...), rather than starting or ending a paragraph.
    static bool inLine(QStringView element);
    // What one element or character counts for where the reading is.
    qsizetype weight() const { return qsizetype(1) << tables_; }

    int depth_ = 0;
    int tables_ = 0; // tables open
    qsizetype elements_ = 0;
    qsizetype paragraph_ = 0; // characters since the last paragraph break
    qsizetype total_ = 0;
};

} // namespace win16::winhelp
