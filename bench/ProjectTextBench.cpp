#include "model/ProjectTextReader.h"
#include "model/ProjectTextWriter.h"
#include "model/json/Parse.h"
#include "tests/model/FullProject.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <string>

namespace {

// All 128 patterns and all 16 lanes away from their defaults: the largest project text there is.
const cpn::Project& fullProject()
{
    static const cpn::Project project = cpn::testing_support::fullProject(11);
    return project;
}

const std::string& compactText()
{
    static const std::string text = cpn::saveProjectText(fullProject());
    return text;
}

// The same text laid out by RapidJSON's pretty writer, every member on a line of its own and indented; its numbers
// are read at full precision, so that the text stands for the same project.
const std::string& prettyText()
{
    static const std::string text = [] {
        rapidjson::Document document;
        document.Parse<rapidjson::kParseFullPrecisionFlag>(compactText().data(), compactText().size());
        rapidjson::StringBuffer buffer;
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        return std::string(buffer.GetString(), buffer.GetSize());
    }();
    return text;
}

void countBytes(benchmark::State& state, const std::string& text)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["textBytes"] = double(text.size());
}

void writeProjectText(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(cpn::saveProjectText(fullProject()));
    countBytes(state, compactText());
}
BENCHMARK(writeProjectText)->Unit(benchmark::kMillisecond);

// The whole read: the parse and the project built from its tree.
void readProjectText(benchmark::State& state, const std::string& (*text)())
{
    cpn::Project check;
    if (!cpn::readProjectText(text(), check) || !(check == fullProject())) {
        state.SkipWithError("the text does not read back to its project");
        return;
    }
    for (auto _ : state) {
        cpn::Project project;
        benchmark::DoNotOptimize(cpn::readProjectText(text(), project));
    }
    countBytes(state, text());
}
BENCHMARK_CAPTURE(readProjectText, compact, compactText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readProjectText, pretty, prettyText)->Unit(benchmark::kMillisecond);

// The parse alone, into our tree.
void parseProjectText(benchmark::State& state, const std::string& (*text)())
{
    for (auto _ : state) {
        cpn::json::Tree tree;
        benchmark::DoNotOptimize(cpn::json::parse(text(), tree));
    }
    countBytes(state, text());
}
BENCHMARK_CAPTURE(parseProjectText, compact, compactText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseProjectText, pretty, prettyText)->Unit(benchmark::kMillisecond);

// The yardstick: the same text parsed into a DOM by RapidJSON.
void parseProjectTextWithRapidJson(benchmark::State& state, const std::string& (*text)())
{
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text().data(), text().size());
        benchmark::DoNotOptimize(document.HasParseError());
    }
    countBytes(state, text());
}
BENCHMARK_CAPTURE(parseProjectTextWithRapidJson, compact, compactText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseProjectTextWithRapidJson, pretty, prettyText)->Unit(benchmark::kMillisecond);

} // namespace
