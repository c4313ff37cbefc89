#include "plugin/Clatterpine.h"

#include "model/HistoryTextWriter.h"
#include "plugin/ParameterIndex.h"
#include "plugin/StateLayout.h"
#include "plugin/ZoomPercent.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr uint64_t kHistoryEntriesSaved = 200;

void putText(iplug::StreamWriter& writer, std::string_view text)
{
    const int32_t length = int32_t(text.size());
    writer.Put(&length);
    writer.PutBytes(text.data(), text.size());
}

} // namespace

// The history text goes to the host's stream piece by piece, from the texts its patterns keep; the whole
// state's size is known before anything is written, so a state too long for its lengths is not begun.
bool Clatterpine::SerializeState(iplug::StreamWriter& writer)
{
    mirrorParams();
    const std::string projectText = mDocument.save();
    const cpn::HistoryTextWriter history(mDocument, kHistoryEntriesSaved, cpn::kMaxHistoryTextBytes);
    const int32_t percent = cpn::percentToStore(mEditor.zoom);
    const uint64_t size = (percent != 100 ? 8 : 0) + 4 + uint64_t(projectText.size()) + 4 + history.size()
        + uint64_t(ParamsBytes()) + sizeof(int32_t);
    if (size > uint64_t(std::numeric_limits<int32_t>::max()))
        return false;
    if (percent != 100) {
        writer.Put(&cpn::kZoomMarker);
        writer.Put(&percent);
    }
    putText(writer, projectText);
    const int32_t historyLength = int32_t(history.size());
    writer.Put(&historyLength);
    history.write([&writer](std::string_view piece) { writer.PutBytes(piece.data(), piece.size()); });
    return SerializeParams(writer);
}

// Everything that can refuse the state is checked before anything changes.
bool Clatterpine::LoadState(Steinberg::IBStream* stream)
{
    cpn::StateFields fields;
    if (!cpn::readStateFields(stream, NParams(), fields) || !mDocument.load(fields.projectText()))
        return false;
    mEditor.clampCursor();
    ++mEditor.reloadCount;
    mEditor.zoom = cpn::zoomFromPercent(fields.percent);
    if (mEditor.resizeWindow)
        mEditor.resizeWindow();
    publishProject();
    mEngine.requestReset();
    UnserializeParams(fields.bytes, fields.paramsAt);
    if (mirrorParams())
        publishProject();
    if (!mDocument.adoptHistory(std::move(fields.history)))
        mDocument.restartHistory(uint32_t(GetParam(cpn::kParamEdit)->Int()));
    return true;
}
