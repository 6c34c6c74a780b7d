// The renderer with a kind word first: rulivane-render KIND [options] -o FILE.
#pragma once

#include "paper/kind.h"

#include <QGuiApplication>
#include <QStringList>

#include <memory>

#include <string>
#include <vector>

// The engine's kinds and the program's own (linlog, polar), as --help lists them.
const std::vector<paper::Kind> &allKinds();

// Rules the kind named by arguments[1]; the exit status.
int renderKind(const QStringList &arguments);

// Shared with the renderer without a kind (main.cpp): one line on stderr
// and exit status 2; text written to standard output to the end, or that
// one line; the output written whole or not at all (- is standard output).
[[noreturn]] void fail(const std::string &message);
void say(const std::string &text);
void writeOutput(const std::string &path, const std::string &bytes);
// Text in an image needs Qt's fonts, and those an application: one for a
// page with text, or nothing.
std::unique_ptr<QGuiApplication> fontsFor(const paper::Sheet &page);
// The renderer without a kind, for the arguments given.
int renderWithoutKind(const QStringList &arguments);
