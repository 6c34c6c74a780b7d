// A page's content stream: the sheet's shapes as PDF drawing operators, in
// millimetres with y running down (the stream sets that scale first). A
// body of shapes that repeats (paper/write/repeats.h) is drawn once, as a
// form, and placed as many times as it repeats.
#pragma once

#include "paper/sheet.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace paper {

// A form: a drawing in the page's millimetres, within its box (left, top,
// right, bottom), placing earlier forms of the page in turn.
struct PdfForm {
    std::string content;
    std::array<double, 4> box{};
    std::vector<std::size_t> places; // the forms it places, as indexes
};

struct PdfPage {
    std::string content;
    std::vector<PdfForm> forms;      // named by formName, in this order
    std::vector<std::size_t> places; // the forms the page places
    bool usesFont = false;           // shows text, font /F1 (Helvetica)
};

// The name the content streams give form `form` of a page: /R1, /R2...
std::string formName(std::size_t form);

// The drawing is stretched by across and down about the page's centre.
PdfPage pdfPage(const Sheet &sheet, double across = 1, double down = 1);

} // namespace paper
