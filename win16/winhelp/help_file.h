// A help file as the help engine reads it: one XHTML document (well-formed
// XML that may use HTML's character names, such as &times;) in which every
// topic is a section of its own.
//
//   <title>Rulivane Help</title>              the title of the viewer window
//   <style>...</style>                        optional, applies to every topic
//   <section id="print" data-context="101">   a topic: its name, for links,
//     <h1>Print</h1>                          and its context numbers;
//     ... <a href="#print-setup">...</a> ...  its first heading is its title;
//   </section>                                links name other topics by id
//
// The first section is the Contents topic. Sections do not nest. A topic may
// carry any number of context numbers (decimal, separated by spaces), and a
// context number belongs to one topic only. What a topic may hold is bounded
// (topic_bounds.h): a file with a topic beyond a bound is refused. The same
// file reads as an ordinary web page, every topic one after the other.
#pragma once

#define WIN16_GATE winhelp
#include "win16/module_gate.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace win16::winhelp {

struct HelpTopic {
    QString id;
    QString heading; // plain text of the first heading
    QString html;    // the section's content, heading included
    std::vector<uint32_t> contexts;
    QStringList links; // every href of the topic, as written
};

class HelpFile {
  public:
    // Reads a help document. On failure returns nothing and puts the reason
    // into *error (when given); a document that is not well formed has the
    // reason "line N: ...".
    static std::optional<HelpFile> parse(const QString &html, QString *error = nullptr);

    const QString &title() const { return title_; }
    const QString &styleSheet() const { return styleSheet_; }
    const std::vector<HelpTopic> &topics() const { return topics_; }
    const HelpTopic &contents() const { return topics_.front(); }

    const HelpTopic *byId(const QString &id) const;
    const HelpTopic *byContext(uint32_t context) const;
    // The topic named `name`: whose heading is the name, or the name and a
    // note in brackets ("Print Setup (File Menu)"); case not significant.
    const HelpTopic *byName(const QString &name) const;

    // The topic a link leads to: "#id" names a topic of this file. Any other
    // link leads nowhere.
    const HelpTopic *linkTarget(const QString &href) const;

  private:
    QString title_;
    QString styleSheet_;
    std::vector<HelpTopic> topics_;
    QHash<QString, std::size_t> byId_;
    QHash<uint32_t, std::size_t> byContext_;
};

} // namespace win16::winhelp
