// The typed path (buildInstructionFromString: parse, registry, fromJson) against a bare jsoncpp parse of the
// same text, for two frame shapes at about 1 KB and 8 KB:
//   push-shaped: a big raw JSON value beside a few scalars, as General.Push carries its "instructions". Sent
//   as
//                System.PhoneLag, whose "data" is a raw JSON field, so no stand-in class is registered;
//   typed:       System.DeviceState with a list of Bluetooth devices, where every value goes through a field
//   rule.
// The goal is a typed path costing at most 1.3 times the bare parse.
#include <benchmark/benchmark.h>
#include <json/json.h>

#include <memory>
#include <string>

#include "yelm/spec/MessageBuilder.h"

namespace {

std::string header(const char* ns, const char* name) {
    return std::string(R"({"header":{"namespace":")") + ns + R"(","name":")" + name +
           R"(","id":"7f7d4c1e-2a44-4b8e-9a52-3f1c0d9e8b11","dialog_id":"c3a1f0d2-55e1-4e0f-8d2b-9c7e6a5b4d3c"},)";
}

// One pushed instruction, about 400 bytes.
std::string pushedInstruction(int i) {
    std::string n = std::to_string(i);
    return R"({"header":{"namespace":"Template","name":"Toast","id":"push-)" + n + R"(","dialog_id":"d-)" +
           n + R"("},"payload":{"text":"Your package )" + n +
           R"( has been delivered to the front door","duration_ms":3000,"priority":2,"tags":["delivery",)"
           R"("notice","home"],"display":{"theme":"dark","position":"top","opacity":0.85,"buttons":[{"label":"Open",)"
           R"("target":"app://orders/)" +
           n + R"("},{"label":"Dismiss","target":""}]}}})";
}

// Adds items while the frame stays within targetBytes (at least one item).
template <class Item, class Frame>
std::string fill(size_t targetBytes, Item item, Frame frame) {
    std::string items = item(0);
    for (int i = 1;; ++i) {
        std::string more = items + "," + item(i);
        if (frame(more).size() > targetBytes) {
            return frame(items);
        }
        items = std::move(more);
    }
}

std::string push(size_t targetBytes) {
    return fill(targetBytes, pushedInstruction, [](const std::string& instructions) {
        return header("General", "Push") + R"("payload":{"instructions":[)" + instructions +
               R"(],"msg_meta":{"id":"m-1","sub_type":"notice","send_timestamp":1699999999123,)"
               R"("expiration_in_seconds":86400}}})";
    });
}

std::string phoneLag(size_t targetBytes) {
    return fill(targetBytes, pushedInstruction, [](const std::string& instructions) {
        return header("System", "PhoneLag") + R"("payload":{"diagnose":"SERVER","data":{"instructions":[)" +
               instructions + R"(]}}})";
    });
}

// One Bluetooth device, about 330 bytes, every member a typed field.
std::string bluetoothDevice(int i) {
    std::string n = std::to_string(i);
    return R"({"classic_address":"A4:C1:38:0)" + n.substr(0, 1) + R"(:9B:2E","ble_address":"F0:0D:12:34:)" +
           (i < 10 ? "0" : "") + n.substr(0, 2) +
           R"(:AB","connect_state":"DEVICE_CONNECT_NORMAL","device_name":"Living room speaker )" + n +
           R"(","icon_url":"https://cdn.example.invalid/icons/speaker.png","electric_infos":[{"electric_type":"L",)"
           R"("electric_value":80,"electri_unit":"%"},{"electric_type":"R","electric_value":75,"electri_unit":"%"}],)"
           R"("device_type":"SOUND_BOX"})";
}

std::string typed(size_t targetBytes) {
    return fill(targetBytes, bluetoothDevice, [](const std::string& devices) {
        return header("System", "DeviceState") +
               R"("payload":{"mode":"normal","imeis":["861234567890123","861234567890124"],"screen":{)"
               R"("locked":false,"brightness":70,"locked_ops":{"call":true,"device_control":false},)"
               R"("screen_lock":true},"volume":{"media":40,"voice_assistant":55},"scenario":"HOTEL",)"
               R"("bluetooth_device_infos":[)" +
               devices + R"(],"find_phone_enabled":true,"shutdown_password":false}})";
    });
}

void bareParse(benchmark::State& state, const std::string& text) {
    const Json::CharReaderBuilder builder;
    for (auto _ : state) {
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value root;
        std::string errors;
        bool ok = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void typedParse(benchmark::State& state, const std::string& text) {
    std::shared_ptr<yelm::Instruction> probe;
    if (!yelm::buildInstructionFromString(text, probe)) {
        state.SkipWithError("the frame does not parse");
        return;
    }
    for (auto _ : state) {
        std::shared_ptr<yelm::Instruction> instruction;
        bool ok = yelm::buildInstructionFromString(text, instruction);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(instruction);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

const bool kRegistered = [] {
    struct Frame {
        const char* name;
        std::string text;
    };
    for (const Frame& frame : {Frame{"push_1k", push(1024)}, Frame{"push_8k", push(8192)},
                               Frame{"phonelag_1k", phoneLag(1024)}, Frame{"phonelag_8k", phoneLag(8192)},
                               Frame{"typed_1k", typed(1024)}, Frame{"typed_8k", typed(8192)}}) {
        const std::string suffix = std::string(frame.name) + "/" + std::to_string(frame.text.size()) + "B";
        benchmark::RegisterBenchmark(("BareParse/" + suffix).c_str(), bareParse, frame.text);
        benchmark::RegisterBenchmark(("BuildInstruction/" + suffix).c_str(), typedParse, frame.text);
    }
    return true;
}();

}  // namespace
