# Each folder `knapsack-experiment --ioh` wrote, loaded by IOHprofiler's own
# analyser, and each run as it sees it (the best of its FV column, and the
# first evaluation reaching it) held against the study's CSV. The loader
# prints the error of a file it cannot read and goes on, even with the
# previous file's data: a clean load prints nothing and has a data set per
# JSON file. (Its warnings are no sign: it coerces the header lines.)
#   Rscript analyser_view.R IOH_DIR CSV
args <- commandArgs(trailingOnly = TRUE)
csv <- read.csv(args[2], stringsAsFactors = FALSE)
suppressPackageStartupMessages(library(IOHanalyzer))
fail <- function(...) {
  cat("FAIL:", ..., "\n", file = stderr())
  quit(status = 1)
}
row_of <- function(method, instance, run) {
  found <- csv[csv$method == method & csv$instance == instance & csv$run == run, ]
  if (nrow(found) != 1) fail("no CSV row for", method, instance, run)
  found
}

# VNS[a] in VNS_a; the random start and the VNDs have no folder.
vns <- unique(grep("^VNS", csv$method, value = TRUE))
folders <- sort(list.dirs(args[1], recursive = FALSE))
if (!identical(basename(folders), sort(sub("\\]$", "", sub("\\[", "_", vns))))) {
  fail("folders", folders, "for the methods", vns)
}
firsts <- c()
for (folder in folders) {
  printed <- capture.output(dsl <- suppressWarnings(tryCatch(
    DataSetList(folder, verbose = FALSE),
    error = function(e) fail(folder, "does not load:", conditionMessage(e)))))
  if (length(printed) > 0 || length(dsl) != length(list.files(folder, "\\.json$"))) {
    fail(folder, "loads", length(dsl), "data sets, saying:", printed)
  }
  for (ds in dsl) {
    method <- attr(ds, "algId")
    evaluations <- as.numeric(rownames(ds$FV))
    for (k in seq_len(ncol(ds$FV))) {
      run <- attr(ds, "instance")[k] - 1
      row <- row_of(method, attr(ds, "funcName"), run)
      descended <- row_of(sub("^VNS", "VND", method), attr(ds, "funcName"), run)
      best <- max(ds$FV[, k])
      reached <- evaluations[which(ds$FV[, k] >= best)[1]]
      # The VNS's start is evaluation 1, its cycle c evaluation c + 1, and
      # cycles_to_best counts the cycles completed before the improving one.
      first <- if (row$F == descended$F) 1 else row$cycles_to_best + 2
      if (best != row$F || reached != first) {
        fail(method, row$instance, "run", run, ": the analyser's best", best, "at", reached,
             "; the CSV's", row$F, "at", first)
      }
      firsts <- c(firsts, first)
    }
  }
}
if (length(firsts) != sum(csv$method %in% vns) || all(firsts == 1) || all(firsts > 1)) {
  fail("the analyser saw", length(firsts), "runs, of which", sum(firsts == 1), "never improved")
}
cat("the analyser's", length(firsts), "runs in", length(folders), "folders are the CSV's\n")
