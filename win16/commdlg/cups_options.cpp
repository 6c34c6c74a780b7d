/*
 * Reads the job options a CUPS queue offers into PrinterOption records for the print dialogs, and
 * checks that saved choices are still among them. readCupsOptions first asks the server for the
 * queue's PPD. Only when the queue has none does it fall back to a fixed list of IPP job
 * attributes the destination supports. Each record carries a keyword, a display text, a group, its
 * choices and a default, and display texts fall back to keywords when CUPS gives none. On failure,
 * reason is set from the connection's last CUPS error or from the PPD parser.
 */
#include "win16/commdlg/cups_options.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <unistd.h>

// The PPD interface is the only one that gives a queue's options in the
// groups of its PPD; libcups marks it as on its way out.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

namespace win16::commdlg {
namespace {

// Offered by the Print and Print Setup dialogs themselves.
bool shownElsewhere(const char *keyword) {
    // The comparison ignores case, so "pagesize" is also treated as shown elsewhere.
    for (const char *own : {"PageSize", "PageRegion", "InputSlot", "Resolution"})
        if (!strcasecmp(keyword, own)) return true;
    return false;
}

QString textOr(const char *text, const char *keyword) {
    return QString::fromUtf8(text && *text ? text : keyword);
}

// Subgroups are read after their parent's own options, and each subgroup's options carry the
// subgroup's text as their group.
void addGroup(ppd_file_t *ppd, const ppd_group_t &group, std::vector<PrinterOption> &out) {
    // What is fitted to the printer (a duplex unit, more trays) is set up
    // with the queue, not chosen for a job.
    if (!strcmp(group.name, "InstallableOptions")) return;
    const QString groupText = textOr(group.text, group.name);
    for (int i = 0; i < group.num_options; ++i) {
        const ppd_option_t &o = group.options[i];
        // An option with fewer than two choices leaves nothing to pick, so it is left out.
        if (shownElsewhere(o.keyword) || o.num_choices < 2) continue;
        PrinterOption option{
            QString::fromUtf8(o.keyword), textOr(o.text, o.keyword), groupText, {}, {}};
        for (int c = 0; c < o.num_choices; ++c)
            option.choices.append({QString::fromUtf8(o.choices[c].choice),
                                   textOr(o.choices[c].text, o.choices[c].choice)});
        // readPpd has already marked the defaults, so the marked choice is normally the PPD's
        // default. defchoice is used when nothing is marked.
        const ppd_choice_t *marked = ppdFindMarkedChoice(ppd, o.keyword);
        option.defaultChoice = QString::fromUtf8(marked ? marked->choice : o.defchoice);
        out.push_back(std::move(option));
    }
    for (int i = 0; i < group.num_subgroups; ++i)
        addGroup(ppd, group.subgroups[i], out);
}

enum class Ppd { Read, None, Unreadable };

Ppd readPpd(CupsConnection &connection, const QByteArray &queue, std::vector<PrinterOption> &out,
            QString &reason) {
    // An empty buffer asks cupsGetPPD3 to fetch into a new temporary file and write that file's
    // path here.
    char path[1024] = "";
    time_t modified = 0;
    const http_status_t status =
        cupsGetPPD3(connection.http(), queue.constData(), &modified, path, sizeof path);
    // A queue without a PPD is not a failure. The caller turns to the IPP attributes instead.
    if (status == HTTP_STATUS_NOT_FOUND) return Ppd::None;
    if (status != HTTP_STATUS_OK) {
        reason = connection.reason();
        return Ppd::Unreadable;
    }
    ppd_file_t *ppd = ppdOpenFile(path);
    // The temporary file is removed whether or not parsing succeeded, so no copy is left behind.
    unlink(path);
    if (!ppd) {
        // ppdLastError needs somewhere to store the line number, but only the message is used.
        int line = 0;
        reason = QStringLiteral("The printer's description cannot be read: %1.")
                     .arg(QString::fromUtf8(ppdErrorString(ppdLastError(&line))));
        return Ppd::Unreadable;
    }
    // This must run before addGroup, which reads each option's default as its marked choice.
    ppdMarkDefaults(ppd);
    for (int i = 0; i < ppd->num_groups; ++i)
        addGroup(ppd, ppd->groups[i], out);
    ppdClose(ppd);
    return Ppd::Read;
}

#pragma GCC diagnostic pop

// The job attributes of an IPP printer offered when there is no PPD.
constexpr const char *kIppOptions[] = {"sides", "print-color-mode", "print-quality", "media-type",
                                       "output-bin"};

// Enum values become their keyword strings, so every choice is stored and compared as text. A
// value without a string gives empty text.
QString valueOf(const char *option, ipp_attribute_t *attr, int i) {
    if (ippGetValueTag(attr) == IPP_TAG_ENUM)
        return QString::fromUtf8(ippEnumString(option, ippGetInteger(attr, i)));
    const char *text = ippGetString(attr, i, nullptr);
    return QString::fromUtf8(text ? text : "");
}

bool readIpp(CupsConnection &connection, const QByteArray &queue, std::vector<PrinterOption> &out,
             QString &reason) {
    http_t *http = connection.http();
    cups_dest_t *dest = cupsGetNamedDest(http, queue.constData(), nullptr);
    cups_dinfo_t *info = dest ? cupsCopyDestInfo(http, dest) : nullptr;
    // Either the destination or its info could not be had. The reason comes from the connection,
    // and a destination already found is freed before returning.
    if (!info) {
        reason = connection.reason();
        if (dest) cupsFreeDests(1, dest);
        return false;
    }
    for (const char *key : kIppOptions) {
        ipp_attribute_t *supported = cupsFindDestSupported(http, dest, info, key);
        // An attribute the printer doesn't report, or one with a single value, is not offered.
        if (!supported || ippGetCount(supported) < 2) continue;
        PrinterOption option{QString::fromLatin1(key),
                             QString::fromUtf8(cupsLocalizeDestOption(http, dest, info, key)),
                             QStringLiteral("General"),
                             {},
                             {}};
        // When CUPS has no localised text it returns the keyword itself, so a readable form of the
        // keyword is used instead. Values get the same treatment below.
        if (option.text == option.key) option.text = readableKeyword(option.key);
        for (int i = 0; i < ippGetCount(supported); ++i) {
            const QString value = valueOf(key, supported, i);
            const QByteArray raw = value.toUtf8();
            QString text =
                QString::fromUtf8(cupsLocalizeDestValue(http, dest, info, key, raw.constData()));
            if (text == value) text = readableKeyword(value);
            option.choices.append({value, text});
        }
        // If the printer reports no default, defaultChoice stays empty.
        if (ipp_attribute_t *preset = cupsFindDestDefault(http, dest, info, key))
            option.defaultChoice = valueOf(key, preset, 0);
        out.push_back(std::move(option));
    }
    cupsFreeDestInfo(info);
    cupsFreeDests(1, dest);
    return true;
}

} // namespace

// For example, "print-color-mode" becomes "Print color mode".
QString readableKeyword(QString keyword) {
    keyword.replace(QLatin1Char('-'), QLatin1Char(' '));
    if (!keyword.isEmpty()) keyword[0] = keyword[0].toUpper();
    return keyword;
}

bool readCupsOptions(CupsConnection &connection, const QString &queue,
                     std::vector<PrinterOption> &options, QString &reason) {
    // Cleared first: every failure path returns before anything is added, so a false result leaves
    // options empty.
    options.clear();
    if (!connection.http()) {
        reason = connection.reason();
        return false;
    }
    const QByteArray name = queue.toUtf8();
    // Only Ppd::None moves on to IPP. An unreadable PPD is a failure, not a reason to fall back.
    switch (readPpd(connection, name, options, reason)) {
    case Ppd::Read:
        return true;
    case Ppd::Unreadable:
        return false;
    case Ppd::None:
        break;
    }
    return readIpp(connection, name, options, reason);
}

// Each saved key must name an option, and its value must be one of that option's choice keys. The
// first pair that isn't stops the check, with a reason naming both. Empty choices pass.
bool choicesOffered(const OptionChoices &choices, const std::vector<PrinterOption> &options,
                    QString &reason) {
    for (const auto &[key, value] : choices) {
        auto option = std::find_if(options.begin(), options.end(),
                                   [&](const PrinterOption &o) { return o.key == key; });
        const bool offered =
            option != options.end() &&
            std::any_of(option->choices.begin(), option->choices.end(),
                        [&](const PrinterOption::Choice &c) { return c.key == value; });
        if (!offered) {
            reason = QStringLiteral("The printer no longer offers the setting %1 = %2 chosen in "
                                    "its options.")
                         .arg(key, value);
            return false;
        }
    }
    return true;
}

} // namespace win16::commdlg
