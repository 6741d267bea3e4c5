#pragma once
// The whole signal catalogue and the component event types: include this to talk to the other
// folders. Fetch a signal by type at each use:
//
//     engine::Signals::Get<GameSceneHasStarted>().AddListener(this, &ZelSoundManager::OnGameSceneHasStarted);
//     engine::Signals::Get<ShowToastMessagePanelSignal>().Dispatch("登录成功");
//
// The themed headers can also be included alone.

#include "frame/signals/ComponentEvents.h"
#include "frame/signals/EngagementSignals.h"
#include "frame/signals/GlobeSignals.h"
#include "frame/signals/HistorySignals.h"
#include "frame/signals/NavigationSignals.h"
#include "frame/signals/PlaceWindowSignals.h"
#include "frame/signals/QuizAndGameSignals.h"
#include "frame/signals/SceneSignals.h"
#include "frame/signals/SignalPayloads.h"
#include "frame/signals/WindowSignals.h"
