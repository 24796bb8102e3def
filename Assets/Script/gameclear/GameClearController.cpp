/*
 * Loads the title scene from its creation hook and does nothing else.
 */
#include "gameclear/GameClearController.h"

#include "engine/engine.h"

ESCAPE_SCRIPT(GameClearController)

void GameClearController::onCreate() { eng::loadScene("title"); }
