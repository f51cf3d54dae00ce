#pragma once

#include "WXN8_App/Actions/ActionDispatcher.h"

namespace WXN8_App::Actions {

/** Each group of engines adds its keywords' factories to the table. */
using EngineTable = QHash<QString, EngineFactory>;

void registerFlowEngines(EngineTable& table);
void registerDataEngines(EngineTable& table);
void registerCommandEngines(EngineTable& table);
void registerScriptEngines(EngineTable& table);
void registerRemoteEngine(EngineTable& table);

} // namespace WXN8_App::Actions
