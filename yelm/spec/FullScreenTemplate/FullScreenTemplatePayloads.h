// Every class of the FullScreenTemplate namespace: whole-screen pages the device draws instead of a card.
#pragma once

#include "yelm/spec/FullScreenTemplate/DialoguePages.h"
#include "yelm/spec/FullScreenTemplate/DictionaryPages.h"
#include "yelm/spec/FullScreenTemplate/WeatherFragment.h"
#include "yelm/spec/FullScreenTemplate/WordDetail.h"
