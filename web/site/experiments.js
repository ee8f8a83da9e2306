// The page's experiments: many runs of a random start, VND and VNS on the
// instance the page holds or on one it generates, with the menu's settings and optionally a variant
// beside them (as knapsack-experiment's --variant), spread over Web Workers
// (as many as the device has cores, less one, at least one), each the same
// WebAssembly build; the runs' records go to one more worker, which makes the
// table, the comparison, the CSV files and the plots with knapsack-experiment's
// own C++ code, again after every run.
import { saveText } from "./downloads.js";

// The columns of knapsack-experiment's table, in the page's own words.
const COLUMNS = ["Método", "Melhor", "Mediana", "Média", "Pior", "Desvio padrão",
    "Gap médio (%)", "Atingiram o ótimo", "Segundos até o ótimo (mediana)", "Ciclos até o ótimo (mediana)"];
// The seconds of a run, as knapsack-experiment's --seconds takes them: any
// fraction above 0, up to a day.
const MOST_SECONDS = 86400;

/**
 * What is wrong with the seconds asked for, or null.
 * @param {HTMLInputElement} field
 * @param {string} subject how the messages name the field
 */
function secondsFault(field, subject = "Os segundos por execução") {
    const seconds = field.valueAsNumber; // NaN for what is not a number
    if (Number.isNaN(seconds)) {
        return `${subject} precisam ser um número.`;
    }
    if (seconds <= 0) {
        return `${subject} precisam ser mais que zero, não ${field.value}.`;
    }
    if (seconds > MOST_SECONDS) {
        return `${subject} vão no máximo a ${MOST_SECONDS} (um dia), não ${field.value}.`;
    }
    return null;
}

/**
 * What is wrong with the variant's scan fraction, or null: as --variant's
 * scan=F, above 0 and up to 1.
 * @param {HTMLInputElement} field
 */
function scanFault(field) {
    const scan = field.valueAsNumber;
    if (Number.isNaN(scan)) {
        return "A fração dos itens na descida de uma unidade precisa ser um número.";
    }
    if (scan <= 0 || scan > 1) {
        return `A fração dos itens na descida de uma unidade vai de mais que zero até 1, não ${field.value}.`;
    }
    return null;
}

// What --generate's keys reach, and what a tab runs in reasonable time.
const MOST_ITEMS = 100000;
const MOST_VALUE = 2 ** 40;

/**
 * What is wrong with a whole number field, or null.
 * @param {HTMLInputElement} field
 * @param {string} subject how the message names it
 * @param {number} least
 * @param {number} most
 */
function wholeFault(field, subject, least, most) {
    const value = field.valueAsNumber;
    if (!Number.isInteger(value) || value < least || value > most) {
        return `${subject} vai de ${least} a ${most}, em números inteiros, não ${field.value || "nada"}.`;
    }
    return null;
}

/**
 * The capacity's share of the total weight, as --generate's capacity=SHARE
 * reads it: exact, as a fraction over a power of ten, above 0 and up to 1.
 * @param {HTMLInputElement} field
 * @returns {{numerator: number, denominator: number} | null}
 */
function shareOf(field) {
    const match = /^([01])(?:\.(\d{1,9}))?$/.exec(field.value);
    if (match === null) {
        return null;
    }
    const fraction = match[2] ?? "";
    const denominator = 10 ** fraction.length;
    const numerator = Number(match[1]) * denominator + Number(fraction || "0");
    return numerator > 0 && numerator <= denominator ? { numerator, denominator } : null;
}

/**
 * A second set of settings for the runs, as experiment_run takes it.
 * @typedef {object} VariantSettings
 * @property {number} scan the one-unit descent's scan fraction
 * @property {number} shakes the shake kinds: 1 or 2
 * @property {number} seconds its VNS's own seconds; 0: the experiment's
 */

/**
 * @typedef {object} ExperimentElements
 * @property {HTMLInputElement} runs
 * @property {HTMLInputElement} seconds
 * @property {HTMLButtonElement} start
 * @property {HTMLButtonElement} stop
 * @property {HTMLButtonElement} csv
 * @property {HTMLButtonElement} trajectories
 * @property {HTMLButtonElement} comparisonCsv
 * @property {HTMLInputElement} variant the switch that runs a variant too
 * @property {HTMLElement} variantFields
 * @property {HTMLInputElement} scan
 * @property {HTMLSelectElement} shakes
 * @property {HTMLInputElement} variantSeconds
 * @property {HTMLInputElement} generated the switch that generates the instance
 * @property {HTMLElement} generatedFields
 * @property {HTMLSelectElement} generatedClass its value: the class's place in the program's list
 * @property {HTMLInputElement} items
 * @property {HTMLInputElement} range
 * @property {HTMLInputElement} least
 * @property {HTMLInputElement} most
 * @property {HTMLInputElement} share
 * @property {HTMLElement} comparison holds a heading and a pre for the text
 * @property {HTMLElement} status
 * @property {HTMLElement} announce
 * @property {HTMLElement} optimum
 * @property {HTMLTableElement} table
 * @property {HTMLImageElement} plots
 */

/**
 * @typedef {object} Report
 * @property {number} optimum the optimum where proven, otherwise an upper bound on it
 * @property {boolean} proven
 * @property {string} name the instance's: "atual", or the generated one's
 * @property {number} runs the records it was made of
 * @property {string} cells a line per method, tab-separated
 * @property {string} csv
 * @property {string} svg
 * @property {string} comparison the variants' comparison; empty without a variant
 * @property {string} comparisonCsv
 * @property {string} trajectories
 */

export class ExperimentPanel {
    /**
     * @param {string} workerUrl the experiment worker, as a script URL
     * @param {WebAssembly.Module} wasm
     * @param {() => Promise<Record<string, Uint8Array>>} files the instance to run on
     * @param {ExperimentElements} elements
     */
    constructor(workerUrl, wasm, files, elements) {
        this.workerUrl = workerUrl;
        this.wasm = wasm;
        this.files = files;
        this.elements = elements;
        /** @type {Worker[]} */
        this.runners = [];
        /** @type {Worker | null} */
        this.reporter = null;
        /** @type {Float64Array[]} */
        this.records = [];
        this.total = 0;
        this.next = 0;
        this.reporting = false;
        this.stale = false;
        this.csv = "";
        this.trajectories = "";
        this.comparisonCsv = "";
        /** @type {VariantSettings | null} the running experiment's variant */
        this.variant = null;
        this.plotsUrl = "";
        this.started = 0;
        this.starting = 0; // the start under way, by its number; 0: none
        elements.start.addEventListener("click", () => void this.start());
        elements.stop.addEventListener("click", () => this.stop("Experimento interrompido"));
        elements.csv.addEventListener("click", () => saveText("experimento.csv", this.csv, "text/csv"));
        elements.trajectories.addEventListener("click",
            () => saveText("trajetorias.csv", this.trajectories, "text/csv"));
        elements.comparisonCsv.addEventListener("click",
            () => saveText("comparacao.csv", this.comparisonCsv, "text/csv"));
        const { variant, variantFields } = elements;
        variant.addEventListener("change", () => { variantFields.hidden = !variant.checked; });
        variantFields.hidden = !variant.checked; // as the browser restored it
        const { generated, generatedFields } = elements;
        generated.addEventListener("change", () => { generatedFields.hidden = !generated.checked; });
        generatedFields.hidden = !generated.checked;
    }

    // Workers for the runs: the cores but one for the page, at least one.
    static workerCount() {
        return Math.max(1, (navigator.hardwareConcurrency || 2) - 1);
    }

    async start() {
        const runs = this.elements.runs.valueAsNumber;
        const seconds = this.elements.seconds.valueAsNumber;
        if (!this.elements.runs.checkValidity() || !Number.isInteger(runs) || runs < 1) {
            this.say("Escolha de 1 a 1000 execuções.");
            return;
        }
        const fault = secondsFault(this.elements.seconds);
        if (fault !== null) {
            this.say(fault);
            return;
        }
        const variant = this.variantSettings();
        if (typeof variant === "string") {
            this.say(variant);
            return;
        }
        const generated = this.generatedSettings();
        if (typeof generated === "string") {
            this.say(generated);
            return;
        }
        this.halt();
        this.variant = variant;
        const starting = ++this.started;
        this.starting = starting;
        this.records = [];
        this.total = runs;
        this.next = 0;
        this.csv = "";
        this.trajectories = "";
        this.comparisonCsv = "";
        this.elements.csv.disabled = true;
        this.elements.trajectories.disabled = true;
        this.elements.comparisonCsv.disabled = true;
        this.elements.start.disabled = true;
        this.elements.stop.disabled = false;
        this.say(`Execuções: 0 de ${runs}.`);
        this.announce(`Experimento iniciado: ${runs} execuções.`);
        /** @type {Record<string, Uint8Array>} */
        let files;
        try {
            files = await this.files();
        } catch (error) {
            this.finish(`Os arquivos não puderam ser lidos: ${error instanceof Error ? error.message : error}`);
            return;
        }
        if (this.starting !== starting) {
            return; // stopped, or started again, meanwhile
        }
        const seed = 1000;
        const reporter = this.worker(files, generated, true, (message) => {
            if (this.reporter === reporter) {
                this.reported(message);
            }
        });
        this.reporter = reporter;
        const count = Math.min(ExperimentPanel.workerCount(), runs);
        for (let k = 0; k < count; ++k) {
            const runner = this.worker(files, generated, false, (message) => {
                if (!this.runners.includes(runner)) {
                    return; // a run of a stopped experiment
                }
                if (message.type === "record") {
                    this.recorded(message.numbers);
                }
                if ((message.type === "ready" || message.type === "record") && this.next < this.total &&
                    this.runners.includes(runner)) {
                    runner.postMessage({ type: "run", run: this.next++, seconds, seed, variant });
                }
            });
            this.runners.push(runner);
        }
    }

    /**
     * The variant the fields ask for: null when none is, or what is wrong.
     * @returns {VariantSettings | null | string}
     */
    variantSettings() {
        const { variant, scan, shakes, variantSeconds } = this.elements;
        if (!variant.checked) {
            return null;
        }
        const fault = scanFault(scan) ??
            // Empty, and not a number the browser could not read: the experiment's seconds.
            (variantSeconds.value === "" && !variantSeconds.validity.badInput ? null
                : secondsFault(variantSeconds, "Os segundos de VNS da variante"));
        if (fault !== null) {
            return fault;
        }
        return {
            scan: scan.valueAsNumber,
            shakes: Number(shakes.value),
            seconds: variantSeconds.value === "" ? 0 : variantSeconds.valueAsNumber,
        };
    }

    /**
     * The instance the fields ask to generate: null when the page's own is
     * run, or what is wrong.
     * @returns {GeneratedSettings | null | string}
     */
    generatedSettings() {
        const { generated, generatedClass, items, range, least, most, share } = this.elements;
        if (!generated.checked) {
            return null;
        }
        const fault = wholeFault(items, "O número de itens", 1, MOST_ITEMS) ??
            wholeFault(range, "A faixa dos dados (R)", 1, MOST_VALUE) ??
            wholeFault(least, "O menor limite", 0, MOST_VALUE) ??
            wholeFault(most, "O maior limite", 0, MOST_VALUE) ??
            (least.valueAsNumber > most.valueAsNumber
                ? `O menor limite (${least.value}) passa do maior (${most.value}).` : null);
        if (fault !== null) {
            return fault;
        }
        const fraction = shareOf(share);
        if (fraction === null) {
            return "A capacidade é uma fração do peso total maior que zero e até 1, com até nove casas " +
                `(como 0.5), não ${share.value || "nada"}.`;
        }
        return {
            kind: Number(generatedClass.value),
            items: items.valueAsNumber,
            range: range.valueAsNumber,
            least: least.valueAsNumber,
            most: most.valueAsNumber,
            ...fraction,
        };
    }

    /**
     * @param {Record<string, Uint8Array>} files
     * @param {GeneratedSettings | null} generated
     * @param {boolean} reports whether it makes the reports, and so needs the optimum
     * @param {(message: any) => void} receive
     */
    worker(files, generated, reports, receive) {
        const worker = new Worker(this.workerUrl, { type: "module" });
        const current = () => this.reporter === worker || this.runners.includes(worker);
        worker.onmessage = ({ data }) => {
            if (data.type === "refused" || data.type === "failed") {
                if (current()) {
                    this.stop(data.type === "refused" ? `O experimento parou: ${data.message.trim()}`
                        : `O experimento parou: o programa não pôde ser iniciado (${data.message})`);
                }
            } else {
                receive(data);
            }
        };
        worker.onerror = (event) => {
            event.preventDefault();
            if (current()) {
                this.stop(`O experimento parou: ${event.message}`);
            }
        };
        worker.postMessage({ type: "start", wasm: this.wasm, files, generated, reports });
        return worker;
    }

    /** @param {Float64Array} numbers */
    recorded(numbers) {
        this.records.push(numbers);
        const done = this.records.length;
        this.report(); // for the last, the reporter outlives the runners
        if (done === this.total) {
            this.finish(`Experimento concluído: ${done} execuções.`);
        } else {
            this.say(`Execuções: ${done} de ${this.total}.`);
        }
    }

    // The report of every record so far, one at a time: a run that ends
    // while one is being made asks for the next.
    report() {
        if (this.reporter === null || this.records.length === 0) {
            return;
        }
        if (this.reporting) {
            this.stale = true;
            return;
        }
        this.reporting = true;
        this.stale = false;
        this.reporter.postMessage({
            type: "report", records: this.records.map((r) => r.slice()), compared: this.variant !== null,
        });
    }

    /** @param {Report & {type: string}} report */
    reported(report) {
        if (report.type !== "report") {
            return;
        }
        this.reporting = false;
        this.show(report);
        if (this.stale) {
            this.report();
        } else if (this.starting === 0) {
            this.reporter?.terminate();
            this.reporter = null;
        }
    }

    /** @param {Report} report */
    show(report) {
        const { optimum, table, plots, csv, trajectories, comparison, comparisonCsv } = this.elements;
        const instance = report.name === "atual" ? "da instância" : `da instância ${report.name}`;
        // Without a proof the table's gaps are upper bounds on the true ones.
        optimum.textContent = report.proven ? `Ótimo exato ${instance}: ${report.optimum}.`
            : `Ótimo ${instance}: <= ${report.optimum}, um limite superior sem prova; os gaps são limites superiores.`;
        const head = document.createElement("thead");
        const headings = head.insertRow();
        for (const title of COLUMNS) {
            const cell = document.createElement("th");
            cell.scope = "col";
            cell.textContent = title;
            headings.append(cell);
        }
        const body = document.createElement("tbody");
        for (const line of report.cells.trim().split("\n")) {
            const row = body.insertRow();
            line.split("\t").forEach((value, k) => {
                const cell = k === 0 ? document.createElement("th") : row.insertCell();
                if (k === 0) {
                    /** @type {HTMLTableCellElement} */ (cell).scope = "row";
                    row.append(cell);
                }
                cell.textContent = value;
            });
        }
        table.replaceChildren(table.createCaption(), head, body);
        /** @type {HTMLElement} */ (table.caption).textContent =
            `Resultados de ${report.runs} execuções, por método`;
        table.hidden = false;
        URL.revokeObjectURL(this.plotsUrl);
        this.plotsUrl = URL.createObjectURL(new Blob([report.svg], { type: "image/svg+xml" }));
        plots.src = this.plotsUrl;
        plots.hidden = false;
        this.csv = report.csv;
        csv.disabled = false;
        this.trajectories = report.trajectories;
        trajectories.disabled = false;
        /** @type {HTMLElement} */ (comparison.querySelector("pre")).textContent = report.comparison;
        comparison.hidden = report.comparison === "";
        this.comparisonCsv = report.comparisonCsv;
        comparisonCsv.hidden = report.comparisonCsv === "";
        comparisonCsv.disabled = false;
    }

    /** @param {string} text */
    stop(text) {
        if (this.starting === 0) {
            return;
        }
        this.finish(`${text}: ${this.records.length} de ${this.total} execuções.`);
    }

    /** @param {string} text */
    finish(text) {
        this.starting = 0;
        for (const runner of this.runners) {
            runner.terminate();
        }
        this.runners = [];
        // A report on its way is still shown; then the reporter goes too.
        if (!this.reporting) {
            this.reporter?.terminate();
            this.reporter = null;
        }
        this.elements.start.disabled = false;
        this.elements.stop.disabled = true;
        this.say(text);
        this.announce(text);
    }

    // Every worker goes, the reporter included.
    halt() {
        this.finish("");
        this.reporter?.terminate();
        this.reporter = null;
        this.reporting = false;
    }

    /** @param {string} text the runs done, shown as they come */
    say(text) {
        this.elements.status.textContent = text;
    }

    /** @param {string} text said once, politely: an experiment's start or end */
    announce(text) {
        this.elements.announce.textContent = text;
    }
}
