// The kinds of paper the window offers after its own two, and the chosen
// kind's sheet.
#include "kinds.h"

#include "global.h"

#include <cctype>
#include <memory>
#include <strings.h>

// One kind as the window keeps it: its entry, its fields and their values.
// Kept in place once made: the values point at their fields.
struct KINDSTATE {
    const paper::Kind *Kind;
    std::vector<paper::Option> Fields;
    paper::Values Values;

    explicit KINDSTATE(const paper::Kind &kind)
        : Kind(&kind), Fields(Combined(kind)), Values(Fields) {}
    static std::vector<paper::Option> Combined(const paper::Kind &kind) {
        std::vector<paper::Option> fields;
        // Another name of a field is no field of its own.
        for (const paper::Option &o : kind.options)
            if (o.aliasOf.empty()) fields.push_back(o);
        for (paper::Option &o : paper::sheetOptions())
            fields.push_back(std::move(o));
        return fields;
    }
};

// The one place the engine's registry is read: its kinds that the
// program's drawing does not rule.
static std::vector<std::unique_ptr<KINDSTATE>> &Kinds(void) {
    static std::vector<std::unique_ptr<KINDSTATE>> list = [] {
        std::vector<std::unique_ptr<KINDSTATE>> offered;
        for (const paper::Kind &kind : paper::kinds())
            if (!kind.drawn) offered.push_back(std::make_unique<KINDSTATE>(kind));
        return offered;
    }();
    return list;
}

// The chosen kind's sheet, and what it was made of.
static std::unique_ptr<paper::Sheet> pChosenSheet;
static int16_t nSheetKind = -1;
static BOOL bSheetStale = TRUE;

int16_t KindCount(void) {
    return (int16_t)Kinds().size();
}

const paper::Kind &KindOf(int16_t i) {
    return *Kinds().at((std::size_t)i)->Kind;
}

int16_t FindKind(LPCSTR lpszName) {
    for (int16_t i = 0; i < KindCount(); i++)
        if (!strcasecmp(KindOf(i).name.c_str(), lpszName)) return i;
    return -1;
}

const std::vector<paper::Option> &KindFields(int16_t i) {
    return Kinds().at((std::size_t)i)->Fields;
}

const paper::Values &KindValues(int16_t i) {
    return Kinds().at((std::size_t)i)->Values;
}

void SetKindValues(int16_t i, const paper::Values &values) {
    Kinds().at((std::size_t)i)->Values = values;
    bSheetStale = TRUE;
}

paper::Values KindDefaults(int16_t i) {
    return paper::Values(KindFields(i));
}

paper::SheetSize KindSheetSize(const paper::Values &values) {
    return paper::sheetOf(values);
}

paper::Sheet KindSheet(int16_t i, const paper::Values &values, double width, double height) {
    return KindOf(i).build(values, width, height);
}

const paper::Sheet *ChosenSheet(void) {
    if (nKind < 0 || nKind >= KindCount()) return nullptr;
    if (bSheetStale || nSheetKind != nKind) {
        pChosenSheet.reset();
        nSheetKind = nKind;
        bSheetStale = FALSE;
        try {
            const paper::Values &values = KindValues(nKind);
            const paper::SheetSize size = KindSheetSize(values);
            pChosenSheet =
                std::make_unique<paper::Sheet>(KindSheet(nKind, values, size.width, size.height));
        } catch (const paper::Error &) {
            // Values are checked before they are set: none is left that
            // makes no paper, but the window shows an empty desk if one is.
        }
    }
    return pChosenSheet.get();
}

paper::Sheet ChosenSheetOn(double width, double height) {
    return KindSheet(nKind, KindValues(nKind), width, height);
}

BOOL ChosenNamesSheet(paper::SheetSize *pSize) {
    const paper::Values &values = KindValues(nKind);
    if (!values.chosen("paper")) return FALSE;
    *pSize = KindSheetSize(values);
    return TRUE;
}

// The option names an engine's message gives, "--name", in order, each
// with where it stands in the message.
struct NAMED {
    std::size_t At, Length;
    int16_t Field;
};

static std::vector<NAMED> NamedFields(int16_t i, const std::string &message) {
    std::vector<NAMED> named;
    const std::vector<paper::Option> &fields = KindFields(i);
    for (std::size_t at = message.find("--"); at != std::string::npos;
         at = message.find("--", at + 2)) {
        std::size_t end = at + 2;
        while (end < message.size() &&
               (std::isalnum((unsigned char)message[end]) || message[end] == '-'))
            end++;
        const std::string name = message.substr(at + 2, end - at - 2);
        for (std::size_t f = 0; f < fields.size(); f++)
            if (fields[f].name == name) named.push_back({at, end - at, (int16_t)f});
    }
    return named;
}

int16_t FieldNamed(int16_t i, const std::string &message) {
    std::vector<NAMED> named = NamedFields(i, message);
    return named.empty() ? -1 : named.front().Field;
}

std::string FieldMessage(int16_t i, const std::string &message) {
    std::string text = message;
    std::vector<NAMED> named = NamedFields(i, message);
    for (auto it = named.rbegin(); it != named.rend(); ++it)
        text.replace(it->At, it->Length, paper::labelOf(KindFields(i)[(std::size_t)it->Field]));
    if (!text.empty()) text[0] = (char)std::toupper((unsigned char)text[0]);
    if (!text.empty() && text.back() != '.') text += '.';
    return text;
}

std::string FieldKey(const paper::Option &field) {
    std::string key;
    for (char c : field.name)
        if (c != '-') key += (char)std::toupper((unsigned char)c);
    return key;
}
