#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>
#include <QtGlobal>

#include <zel/ZELGuiApplicationExport.h>

namespace zel::QtMessageFilter {

// True for the few harmless Qt warnings the application keeps quiet about;
// the whole text must match.
ZELGUIAPPLICATION_TEST_EXPORT bool isIgnorableWarning(const QString& text);

// The handler the application object installs for the whole process:
// debug, info and critical messages are dropped, warnings that are not
// ignorable become failed expectations, fatal messages assert.
ZELGUIAPPLICATION_TEST_EXPORT void applicationHandler(QtMsgType type, const QMessageLogContext& context,
                                                      const QString& message);

// The console handler: warnings to standard output, critical messages become
// failed expectations, fatal messages assert.
ZELGUIAPPLICATION_TEST_EXPORT void consoleHandler(QtMsgType type, const QMessageLogContext& context,
                                                  const QString& message);

// Drops every message.
ZELGUIAPPLICATION_TEST_EXPORT void silentHandler(QtMsgType type, const QMessageLogContext& context,
                                                 const QString& message);

} // namespace zel::QtMessageFilter
