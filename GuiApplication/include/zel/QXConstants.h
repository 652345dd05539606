/*
 * Declares the fixed texts that the sender and the receiver of a host message must agree on, as
 * constant strings with one shared object each. A caller puts a constant into a message or
 * compares a received word with it, so a misspelt name fails to compile where a misspelt literal
 * would only fail to match. There is no state besides the strings, and nothing has to be called
 * first. They are built during static initialisation, though, so the initialiser of a global
 * object in another source file must not read them: the order between source files is not fixed.
 */
#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <string>

// The words of the exchange with the project host, shared by the main window,
// the host link and the applications: task and application names, file
// types, message codes and user modes. The message* names repeat eight codes
// for the receiving side and the window's QUIT notification.
namespace zel::qx {

// The extern is needed because a const object at namespace scope is otherwise private to its
// source file. The defining file must therefore see these declarations, or repeat extern, or the
// users fail to link. A new constant needs both its line here and one definition. The text is not
// part of the declaration, so code that uses a constant reads it at run time and cannot use it in
// a constant expression.
extern ZELGUIAPPLICATION_EXPORT const std::string appPellar;
// Tasks are strings, not enumerators: a switch cannot branch on them, so a receiver compares with
// == or looks them up in a map, and the compiler gives no warning when a task is left unhandled.
extern ZELGUIAPPLICATION_EXPORT const std::string taskDefineSolverRun;
extern ZELGUIAPPLICATION_EXPORT const std::string taskLoadFile;
extern ZELGUIAPPLICATION_EXPORT const std::string taskNewSession;
extern ZELGUIAPPLICATION_EXPORT const std::string taskNewPreSession;
extern ZELGUIAPPLICATION_EXPORT const std::string taskPlayPreSession;
extern ZELGUIAPPLICATION_EXPORT const std::string taskParseKSL;
// Separate constants from taskLoadFile, as is the one for the pre-processor below: a receiver that
// tests for taskLoadFile alone does not thereby handle these two.
extern ZELGUIAPPLICATION_EXPORT const std::string taskLoadFileInPostProcessor;
extern ZELGUIAPPLICATION_EXPORT const std::string taskLoadFileInPreProcessor;
extern ZELGUIAPPLICATION_EXPORT const std::string taskSetTarvoPreMode;
extern ZELGUIAPPLICATION_EXPORT const std::string taskMonitorRunInSolverManager;
extern ZELGUIAPPLICATION_EXPORT const std::string taskLaunchTarvoQEL;
extern ZELGUIAPPLICATION_EXPORT const std::string taskActivatePreProcessor;
extern ZELGUIAPPLICATION_EXPORT const std::string taskActivateSolverManager;
extern ZELGUIAPPLICATION_EXPORT const std::string taskActivatePostProcessor;
extern ZELGUIAPPLICATION_EXPORT const std::string taskUpdatePreferencesForPreProcessor;
extern ZELGUIAPPLICATION_EXPORT const std::string taskUpdatePreferencesForPostProcessor;
extern ZELGUIAPPLICATION_EXPORT const std::string taskUpdatePreferencesForFenwarp;
extern ZELGUIAPPLICATION_EXPORT const std::string taskLogSessionKSL;
// A message code that stands apart from the run of codes starting at codeFDPD; include it when
// going through all codes.
extern ZELGUIAPPLICATION_EXPORT const std::string codeWTTL;
extern ZELGUIAPPLICATION_EXPORT const std::string fileTypeTarvo;
extern ZELGUIAPPLICATION_EXPORT const std::string fileTypeDef;
extern ZELGUIAPPLICATION_EXPORT const std::string fileTypeGtm;
extern ZELGUIAPPLICATION_EXPORT const std::string fileTypePre;
extern ZELGUIAPPLICATION_EXPORT const std::string fileTypeCst;
extern ZELGUIAPPLICATION_EXPORT const std::string fileTypeTst;
extern ZELGUIAPPLICATION_EXPORT const std::string fileTypeOut;
extern ZELGUIAPPLICATION_EXPORT const std::string fileTypeRes;
extern ZELGUIAPPLICATION_EXPORT const std::string fileTypeBak;
extern ZELGUIAPPLICATION_EXPORT const std::string fileTypeDir;
extern ZELGUIAPPLICATION_EXPORT const std::string fileTypeErr;
extern ZELGUIAPPLICATION_EXPORT const std::string fileTypeBgd;
extern ZELGUIAPPLICATION_EXPORT const std::string fileTypeBgi;
extern ZELGUIAPPLICATION_EXPORT const std::string fileTypeInf;
extern ZELGUIAPPLICATION_EXPORT const std::string fileTypeXml;
extern ZELGUIAPPLICATION_EXPORT const std::string fileTypeKvex;
extern ZELGUIAPPLICATION_EXPORT const std::string fileTypeWkrb;
extern ZELGUIAPPLICATION_EXPORT const std::string fileTypeTlqb;
// An ordinary string object like the other file types, not a null pointer. Compare with this
// constant rather than testing for an empty text, since the declaration does not say what it
// holds.
extern ZELGUIAPPLICATION_EXPORT const std::string fileTypeNone;
// Each code needs a text of its own: if two were equal, a chain of comparisons would always take
// the first branch and the second code would never be reached.
extern ZELGUIAPPLICATION_EXPORT const std::string codeFDPD;
extern ZELGUIAPPLICATION_EXPORT const std::string codeFDOD;
extern ZELGUIAPPLICATION_EXPORT const std::string codeFDSD;
extern ZELGUIAPPLICATION_EXPORT const std::string codeREDY;
extern ZELGUIAPPLICATION_EXPORT const std::string codeFILE;
extern ZELGUIAPPLICATION_EXPORT const std::string codeSAVD;
extern ZELGUIAPPLICATION_EXPORT const std::string codeOPND;
extern ZELGUIAPPLICATION_EXPORT const std::string codeDFIL;
extern ZELGUIAPPLICATION_EXPORT const std::string codeFOCS;
extern ZELGUIAPPLICATION_EXPORT const std::string codeQUIT;
extern ZELGUIAPPLICATION_EXPORT const std::string codeOPRF;
extern ZELGUIAPPLICATION_EXPORT const std::string codePTSK;
extern ZELGUIAPPLICATION_EXPORT const std::string codeSAVE;
extern ZELGUIAPPLICATION_EXPORT const std::string codePRJS;
extern ZELGUIAPPLICATION_EXPORT const std::string codeSDAT;
extern ZELGUIAPPLICATION_EXPORT const std::string codeREFC;
extern ZELGUIAPPLICATION_EXPORT const std::string codeREFQ;
extern ZELGUIAPPLICATION_EXPORT const std::string codeREFR;
extern ZELGUIAPPLICATION_EXPORT const std::string codeQSVE;
extern ZELGUIAPPLICATION_EXPORT const std::string codeSCHG;
extern ZELGUIAPPLICATION_EXPORT const std::string codeSPRF;
extern ZELGUIAPPLICATION_EXPORT const std::string codeCASE;
extern ZELGUIAPPLICATION_EXPORT const std::string codeKVRG;
extern ZELGUIAPPLICATION_EXPORT const std::string codeDONE;
extern ZELGUIAPPLICATION_EXPORT const std::string codePARM;
extern ZELGUIAPPLICATION_EXPORT const std::string codePRMC;
extern ZELGUIAPPLICATION_EXPORT const std::string codePRMD;
extern ZELGUIAPPLICATION_EXPORT const std::string codePMNU;
extern ZELGUIAPPLICATION_EXPORT const std::string codeSTAT;
extern ZELGUIAPPLICATION_EXPORT const std::string codeSBLK;
extern ZELGUIAPPLICATION_EXPORT const std::string codeEBLK;
extern ZELGUIAPPLICATION_EXPORT const std::string codeRELA;
extern ZELGUIAPPLICATION_EXPORT const std::string codeGTSK;
extern ZELGUIAPPLICATION_EXPORT const std::string codeREXF;
extern ZELGUIAPPLICATION_EXPORT const std::string codeXFMP;
extern ZELGUIAPPLICATION_EXPORT const std::string codeMSHI;
extern ZELGUIAPPLICATION_EXPORT const std::string codeZELE;
extern ZELGUIAPPLICATION_EXPORT const std::string codeCEDM;
extern ZELGUIAPPLICATION_EXPORT const std::string codeOCAS;
extern ZELGUIAPPLICATION_EXPORT const std::string codeCCAS;
extern ZELGUIAPPLICATION_EXPORT const std::string codeSCAS;
extern ZELGUIAPPLICATION_EXPORT const std::string codeCMOD;
extern ZELGUIAPPLICATION_EXPORT const std::string codeCTTL;
extern ZELGUIAPPLICATION_EXPORT const std::string codeLOCK;
extern ZELGUIAPPLICATION_EXPORT const std::string userModeTurbo;
extern ZELGUIAPPLICATION_EXPORT const std::string userModeQuickSetup;
extern ZELGUIAPPLICATION_EXPORT const std::string actionSwitchToQX;
// Each of these is an object separate from its code constant, so both must keep the same text. If
// one is initialised from the other, as messageQUIT from codeQUIT, define them in one source file
// with the code first: there, initialisation follows the order of definition, and the reverse
// order would copy a string not yet built.
extern ZELGUIAPPLICATION_EXPORT const std::string messageFILE;
extern ZELGUIAPPLICATION_EXPORT const std::string messageFOCS;
extern ZELGUIAPPLICATION_EXPORT const std::string messageQUIT;
extern ZELGUIAPPLICATION_EXPORT const std::string messagePTSK;
extern ZELGUIAPPLICATION_EXPORT const std::string messageSAVE;
extern ZELGUIAPPLICATION_EXPORT const std::string messageQSVE;
extern ZELGUIAPPLICATION_EXPORT const std::string messageSCHG;
extern ZELGUIAPPLICATION_EXPORT const std::string messageSPRF;

} // namespace zel::qx
