// The payload classes of the Application namespace, one header per family.
#pragma once

#include "yelm/spec/Application/ApplicationApps.h"
#include "yelm/spec/Application/ApplicationAssistant.h"
#include "yelm/spec/Application/ApplicationDriveMode.h"
#include "yelm/spec/Application/ApplicationEnums.h"
#include "yelm/spec/Application/ApplicationNamespace.h"
#include "yelm/spec/Application/ApplicationRelay.h"
#include "yelm/spec/Application/ApplicationState.h"
