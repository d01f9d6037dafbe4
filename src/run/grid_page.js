// The echo grid page's script: the filters, the search and an entry's column, combined, with
// the view kept in the address's fragment (#f=multi&q=chess&e=3). It holds no run data: it
// reads the page's own elements and asks for nothing outside the page. Without it the whole
// grid is shown.
"use strict";
(function () {
  const FILTERS = ["all", "multi", "star", "none"];
  const SEARCHED = ["num", "desc", "short"];
  // A cell's values are its text nodes and <b> elements, a <br> or an <hr> between two.
  const SEPARATORS = ["BR", "HR"];
  const grid = document.getElementById("grid");
  const controls = document.getElementById("controls");
  const search = document.getElementById("search");
  if (!grid || !grid.tHead || !grid.tBodies.length || !controls || !search) {
    document.documentElement.dataset.ready = "1";
    return;
  }
  const rows = Array.from(grid.tBodies[0].rows);
  const filterButtons = Array.from(controls.querySelectorAll("button[data-filter]"));
  const entryHeads = Array.from(grid.tHead.querySelectorAll("th.entry[data-entry]"));
  const status = document.createElement("output");
  const view = { filter: "all", query: "", entry: "" };
  let searchTexts = null;

  // The entries' cells come after the first columns, in the order of the header's entries.
  const firstEntryColumn = entryHeads.length
    ? entryHeads[0].cellIndex
    : grid.tHead.rows[0].cells.length;

  // The text a search looks in: number, description, short name and every hub value of the
  // row (without the value's mark), one per line, in lower case. Made once for every row,
  // when the browser is idle after the page is ready, or at the first search before that:
  // made at the first search, on the largest BBS it cost that search 300 ms; made when idle,
  // a search takes 21 to 53 ms.
  function rowSearchText(row) {
    const parts = [];
    for (let i = 0; i < row.cells.length; i++) {
      const cell = row.cells[i];
      if (i >= firstEntryColumn) {
        for (const value of cell.childNodes) {
          if (SEPARATORS.includes(value.nodeName)) continue;
          const text = value.textContent;
          parts.push(text.slice(text.indexOf(" ") + 1));
        }
      } else if (SEARCHED.includes(cell.className)) {
        parts.push(cell.textContent);
      }
    }
    return parts.join("\n").toLowerCase();
  }

  function texts() {
    if (!searchTexts) searchTexts = rows.map(rowSearchText);
    return searchTexts;
  }

  function entryHead(entry) {
    return entryHeads.find((head) => head.dataset.entry === entry) || null;
  }

  function passes(row, index, query, column) {
    if (view.filter !== "all" && !row.classList.contains(view.filter)) return false;
    if (query && !texts()[index].includes(query)) return false;
    if (column >= 0) {
      const cell = row.cells[column];
      if (!cell || !cell.firstChild) return false;
    }
    return true;
  }

  // Shows the rows that pass the filter, the search and the entry, touching only the rows
  // whose state changes, and brings the controls and the fragment in line with the view.
  function apply() {
    const query = view.query.toLowerCase();
    const head = view.entry ? entryHead(view.entry) : null;
    const column = head ? head.cellIndex : -1;
    let shown = 0;
    for (let i = 0; i < rows.length; i++) {
      const show = passes(rows[i], i, query, column);
      if (rows[i].hidden === show) rows[i].hidden = !show;
      if (show) shown++;
    }
    for (const button of filterButtons) {
      button.setAttribute("aria-pressed", String(button.dataset.filter === view.filter));
    }
    for (const each of entryHeads) {
      const button = each.querySelector("button");
      if (button) button.setAttribute("aria-pressed", String(each.dataset.entry === view.entry));
    }
    if (search.value !== view.query) search.value = view.query;
    status.textContent = shown + " of " + rows.length + " conferences shown";
  }

  function fragment() {
    const params = new URLSearchParams();
    if (view.filter !== "all") params.set("f", view.filter);
    if (view.query) params.set("q", view.query);
    if (view.entry) params.set("e", view.entry);
    return params.toString();
  }

  function keep() {
    const text = fragment();
    const base = location.href.split("#")[0];
    history.replaceState(null, "", text ? base + "#" + text : base);
  }

  function change() {
    apply();
    keep();
  }

  // A fragment with "=" is a view; any other (#c19, #list-multi) is a plain anchor. Returns
  // whether the fragment was a view.
  function readFragment() {
    const hash = location.hash.slice(1);
    if (!hash.includes("=")) return false;
    const params = new URLSearchParams(hash);
    const filter = params.get("f");
    const entry = params.get("e");
    view.filter = FILTERS.includes(filter) ? filter : "all";
    view.query = params.get("q") || "";
    view.entry = entry && entryHead(entry) ? entry : "";
    return true;
  }

  function setFilter(filter) {
    if (!FILTERS.includes(filter)) return;
    view.filter = filter;
    change();
  }

  for (const button of filterButtons) {
    button.addEventListener("click", () => setFilter(button.dataset.filter));
  }
  for (const head of entryHeads) {
    const button = head.querySelector("button");
    if (!button) continue;
    button.addEventListener("click", () => {
      view.entry = view.entry === head.dataset.entry ? "" : head.dataset.entry;
      change();
    });
  }
  search.addEventListener("input", () => {
    view.query = search.value;
    change();
  });
  for (const link of document.querySelectorAll("#summary a[data-filter]")) {
    link.addEventListener("click", (event) => {
      event.preventDefault();
      setFilter(link.dataset.filter);
      document.getElementById("grid-section").scrollIntoView();
    });
  }
  window.addEventListener("hashchange", () => {
    if (readFragment()) apply();
  });

  status.setAttribute("aria-live", "polite");
  status.className = "status";
  controls.appendChild(status);
  controls.hidden = false;
  readFragment();
  apply();
  document.documentElement.dataset.ready = "1";
  if (window.requestIdleCallback) window.requestIdleCallback(texts);
  else window.setTimeout(texts, 0);
})();
