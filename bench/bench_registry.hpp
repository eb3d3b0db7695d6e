#pragma once
// Every benchmark of the suite, registered by the part it measures; main() calls them all.
namespace zor::bench {

void registerScanBenchmarks();
void registerReportBenchmarks();
void registerPeakMemoryBenchmarks();
void registerBrowseBenchmarks();
void registerOpenFilesBenchmarks();
void registerFormSaveBenchmarks();
void registerImportBenchmarks();
void registerProgramRunBenchmarks();
void registerViewerBenchmarks();

}  // namespace zor::bench
