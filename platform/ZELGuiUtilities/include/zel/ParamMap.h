#pragma once

#include <QString>

#include <map>

// The state of one object: parameter name -> value text, in name order.
using ParamMap = std::map<QString, QString>;

// The state of several objects: full object path -> its parameters, in path order.
using ParamCollection = std::map<QString, ParamMap>;
