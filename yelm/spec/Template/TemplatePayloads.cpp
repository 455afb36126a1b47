#include "yelm/spec/Template/TemplatePayloads.h"

#include "yelm/spec/PayloadRows.h"

namespace yelm::Template {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<AIShortcut, AdjustProgress, Alarm, AncientPoem, Application, Attachment, BuslineInfo,
                       Calculator, ConfirmCancelBox, CourseSchedule, Details, DeviceList, DynamicDialogFlow,
                       ForeignDictionary, General, General2, H5Page, H5RefreshCard, Help, ImageCard,
                       Knowledge, KnowledgeInfo, Lists, MatchUp, Memo, Menstruation, Message, Music,
                       OralExamination, PersonDetail, PersonDisambiguation, PersonSearchList, PlayInfo,
                       PlayTTS, PlayerRecord, Qabot, QabotLists, Query, ResolveWords, RestrictDriving,
                       RichPicture, Scenes, SetDisplayProperty, ShopRecommendation, ShowOneCard, SingleButton,
                       SmartHotels, Stations, Stock, SwitchPanel, SwitchPanelList, Table, Time, ToDo, Toast,
                       TouchBar, Translation, Videos, Weather, WeatherV2, WikiEvent, WordsInfo>::create(name,
                                                                                                        out);
}

}  // namespace yelm::Template
