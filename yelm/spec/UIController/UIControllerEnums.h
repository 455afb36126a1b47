// The enumerations of the UIController namespace. Literals are the protocol's own, "CURREN_WINDOW" included.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::UIController {

YELM_ENUM(AuthorizationOperation, authorizationOperation, "AUTH", "CANCEL_AUTH")
YELM_ENUM(AuthorizationScope, authorizationScope, "POSITION", "VOICE")
YELM_ENUM(EntityIntent, entityIntent, "MUSIC_SELECT", "STATION_SELECT", "VIDEO_SELECT", "COMMON")
YELM_ENUM(InteractionOperation, interactionOperation, "CLICK", "SWIPE_UP", "SWIPE_DOWN", "SWIPE_LEFT",
          "SWIPE_RIGHT", "BACK", "EDIT")
YELM_ENUM(NavigateOperation, navigateOperation, "UNKNOWN", "HOME", "BACK", "CONFIRM", "CANCEL", "PREV_PAGE",
          "NEXT_PAGE", "EXIT", "FULL_SCREEN", "QUIT_FULL_SCREEN", "EXIT_ORVANE", "EXIT_BOTTOM_CAPTURE")
YELM_ENUM(ScreenshotType, screenshotType, "FULL_SCREEN", "CURREN_WINDOW", "SELECT_WINDOW")
YELM_ENUM(FileType, fileType, "PICTURE", "MUSIC", "DOC", "ARCHIVE", "LARGE_DOC", "ZIP", "WORD", "PPT",
          "VIDEO", "EXCEL", "PDF", "FOLDER", "ALL")
YELM_ENUM(SizeCompare, sizeCompare, "LG", "EQ", "LE")
YELM_ENUM(EditCommand, editCommand, "PRINT", "SELECT_ALL", "COPY", "PASTE", "CUT", "DELETE",
          "COMPLETE_DELETE", "SAVE", "SAVE_AS", "FIND", "REPLACE", "UNDO", "REDO", "CLOSE", "ZOOM_IN",
          "ZOOM_OUT", "RESUME_ZOOM", "MINIMIZE", "MAXIMIZE", "MINIMIZE_ALL", "MAXIMIZE_ALL")

}  // namespace yelm::UIController
