/*
 * Times four jobs on one shared project text: writing it, reading it back into a project, parsing
 * it into the project's own JSON tree, and parsing it with RapidJSON for comparison. Project and
 * text are function statics, built on first use and then reused, so the results compare the same
 * bytes. Each benchmark reports throughput as iterations times the size of that text.
 */
#include "model/ProjectTextReader.h"
#include "model/ProjectTextWriter.h"
#include "model/json/Parse.h"
#include "tests/model/FullProject.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

namespace {

// All 128 patterns and all 16 lanes away from their defaults: the largest project text there is.
const cpn::Project& fullProject()
{
    static const cpn::Project project = cpn::testing_support::fullProject(11);
    return project;
}

const std::string& fullText()
{
    static const std::string text = cpn::saveProjectText(fullProject());
    return text;
}

void writeProjectText(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(cpn::saveProjectText(fullProject()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fullText().size()));
}
BENCHMARK(writeProjectText)->Unit(benchmark::kMillisecond);

void readProjectText(benchmark::State& state)
{
    for (auto _ : state) {
        // A new project for each pass, so no read starts from what the previous one filled in;
        // building and destroying it is part of the measured time.
        cpn::Project project;
        benchmark::DoNotOptimize(cpn::readProjectText(fullText(), project));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fullText().size()));
}
BENCHMARK(readProjectText)->Unit(benchmark::kMillisecond);

void parseProjectText(benchmark::State& state)
{
    for (auto _ : state) {
        cpn::json::Tree tree;
        benchmark::DoNotOptimize(cpn::json::parse(fullText(), tree));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fullText().size()));
}
BENCHMARK(parseProjectText)->Unit(benchmark::kMillisecond);

// The yardstick: the same parse into a DOM with RapidJSON.
void parseProjectTextWithRapidJson(benchmark::State& state)
{
    for (auto _ : state) {
        // Created inside the loop like the tree above, so both parsers pay for allocating and
        // freeing their result.
        rapidjson::Document document;
        document.Parse(fullText().data(), fullText().size());
        benchmark::DoNotOptimize(document.HasParseError());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fullText().size()));
}
BENCHMARK(parseProjectTextWithRapidJson)->Unit(benchmark::kMillisecond);

} // namespace
