/*
 * Provides three Qt message handlers that differ in how much they let through, from dropping
 * everything to raising failed expectations and assertions. Qt calls whichever one is installed
 * for the messages it logs; the handlers keep no state of their own apart from the compiled
 * pattern of ignorable warnings.
 */
#include "core/QtMessageFilter.h"

#include <zel/ExpectImpl.h>
#include <zel/StringConversions.h>
#include <zel/ZELAssert.h>

#include <QRegularExpression>

#include <cstdio>

namespace zel::QtMessageFilter {

namespace {

const char* const c_applicationSource = "GuiApplication/src/QTApplication";
const char* const c_warningSource = "GuiApplication/src/QtWarningHandler";
const char* const c_consoleSource = "GuiApplication/src/ScopedQtMsgHandler";

const QRegularExpression& ignorableWarnings()
{
    // Compiled once, at first use. Because of the anchoring, "QFileSystemWatcher: failed to add
    // paths: C:" is ignorable, but the same text ending in "C:/data" is not.
    static const QRegularExpression s_pattern(QRegularExpression::anchoredPattern(QStringLiteral(
        "(?:QAccessibleWidget::rect: This implementation does not support subelements! "
        "\\(ID \\d+ unknown for \\w+\\)|qDrawShadeRect: Invalid parameters|"
        "QFileSystemWatcher: failed to add paths: [a-zA-Z]:)")));
    return s_pattern;
}

} // namespace

bool isIgnorableWarning(const QString& text)
{
    return ignorableWarnings().match(text).hasMatch();
}

void applicationHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // The message types are listed one by one without a default, so that a compiler can warn about
    // one that is not handled.
    switch (type) {
    case QtWarningMsg:
        if (!isIgnorableWarning(message))
            ExpectImpl::expectFail(MakeStdString(message), c_warningSource, 0);
        break;
    case QtFatalMsg:
        // There is no break here: the code counts on assertFail() not returning. The cases below
        // would do nothing in any event.
        ZELAssertImpl::assertFail(MakeStdString(message), c_applicationSource, 0);
    case QtDebugMsg:
    case QtInfoMsg:
    case QtCriticalMsg:
        break;
    }
}

void consoleHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    switch (type) {
    case QtWarningMsg:
        // Ignorable warnings are printed too, as isIgnorableWarning() is not asked here.
        std::fprintf(stdout, "Warning: %s\n", MakeStdString(message).c_str());
        // Flushed at once, so the line is not left in the buffer if the process ends abruptly.
        std::fflush(stdout);
        break;
    case QtCriticalMsg:
        // Unlike applicationHandler(), which drops critical messages.
        ExpectImpl::expectFail(MakeStdString(message), c_consoleSource, 0);
        break;
    case QtFatalMsg:
        ZELAssertImpl::assertFail(MakeStdString(message), c_consoleSource, 0);
    case QtDebugMsg:
    case QtInfoMsg:
        break;
    }
}

// An empty function is needed for silence: installing a null handler would bring back Qt's own
// output.
void silentHandler(QtMsgType, const QMessageLogContext&, const QString&)
{
}

} // namespace zel::QtMessageFilter
