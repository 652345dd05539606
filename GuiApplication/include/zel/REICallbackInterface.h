#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <string>

// What the engine protocol reports to the engine interface.
class ZELGUIAPPLICATION_EXPORT REICallbackInterface
{
public:
    virtual ~REICallbackInterface();

    virtual void idle() = 0; // called about every millisecond while a reply is awaited
    virtual void error(const std::string& text) = 0;
    virtual void engineReady() = 0; // a polled request has finished
    virtual void updateProgress(const std::string& payload) = 0; // "Progress = ..." whole
    virtual void updateProgressPredicted() = 0; // a poll tick found no message
    virtual void quit() = 0;                    // the engine announced its exit
    virtual void timerTick() = 0;               // start of every poll tick
    // The engine ended the connection without announcing its exit, whatever
    // the link was doing: called once, before the link raises its failure.
    virtual void connectionLost();
    // True while a reader of its own takes the messages the engine sends
    // unasked while the link is idle (the idle lock timer, which reads a
    // lone lock request). Otherwise such a message is a protocol error,
    // which the link reports when it comes.
    virtual bool takesUnaskedMessages() const;
};
