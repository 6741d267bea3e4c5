#pragma once
// The engagement services the scene loader makes (accounts, user activity, telemetry, reminders,
// sharing) and the screenshot controller every scene holds.

#include "engagement/ZelAccountManager.h"
#include "engagement/ZelLogInUserHeadImageLoader.h"
#include "engagement/ZelNotificationManager.h"
#include "engagement/ZelScreenShotController.h"
#include "engagement/ZelSocialMediaManager.h"
#include "engagement/ZelTelemetryManager.h"
#include "engagement/ZelUserActivityManager.h"
