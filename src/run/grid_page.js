// The grid page's script: filters, a search and an entry's conferences, which combine; the
// view is kept in the address's fragment (#f=multi&q=chess&e=3).
"use strict";
(function () {
  const grid = document.getElementById("grid");
  const rows = Array.from(grid.tBodies[0].rows);
  const search = document.getElementById("search");
  const view = { f: "all", q: "", e: "" };

  function passes(row) {
    if (view.f !== "all" && !row.classList.contains(view.f)) return false;
    if (view.e !== "") {
      const cell = row.querySelector('td[data-entry="' + view.e + '"]');
      if (!cell || !cell.querySelector(".v")) return false;
    }
    if (view.q === "") return true;
    const texts = [row.dataset.conf];
    for (const name of ["desc", "short"]) texts.push(row.querySelector("td." + name).textContent);
    for (const value of row.querySelectorAll(".v")) texts.push(value.textContent.slice(2));
    const wanted = view.q.toLowerCase();
    return texts.some((text) => text.toLowerCase().includes(wanted));
  }

  function apply() {
    for (const row of rows) row.hidden = !passes(row);
    for (const button of document.querySelectorAll("#controls button[data-filter]")) {
      button.setAttribute("aria-pressed", String(button.dataset.filter === view.f));
    }
    for (const head of grid.querySelectorAll("th.entry")) {
      head.querySelector("button").setAttribute("aria-pressed", String(head.dataset.entry === view.e));
    }
    search.value = view.q;
    const parts = [];
    if (view.f !== "all") parts.push("f=" + encodeURIComponent(view.f));
    if (view.q !== "") parts.push("q=" + encodeURIComponent(view.q));
    if (view.e !== "") parts.push("e=" + encodeURIComponent(view.e));
    history.replaceState(null, "", parts.length ? "#" + parts.join("&") : location.pathname + location.search);
  }

  function readFragment() {
    const fragment = location.hash.slice(1);
    if (!fragment.includes("=")) return;
    for (const part of fragment.split("&")) {
      const [key, value] = part.split("=");
      if (key in view) view[key] = decodeURIComponent(value || "");
    }
    if (!["all", "multi", "star", "none"].includes(view.f)) view.f = "all";
  }

  document.getElementById("controls").hidden = false;
  for (const button of document.querySelectorAll("#controls button[data-filter]")) {
    button.addEventListener("click", () => { view.f = button.dataset.filter; apply(); });
  }
  for (const link of document.querySelectorAll("#summary a[data-filter]")) {
    link.addEventListener("click", (event) => {
      event.preventDefault();
      view.f = link.dataset.filter;
      apply();
      grid.scrollIntoView();
    });
  }
  for (const head of grid.querySelectorAll("th.entry")) {
    head.querySelector("button").addEventListener("click", () => {
      view.e = view.e === head.dataset.entry ? "" : head.dataset.entry;
      apply();
    });
  }
  search.addEventListener("input", () => { view.q = search.value; apply(); });
  readFragment();
  if (location.hash.includes("=")) apply(); else for (const row of rows) row.hidden = !passes(row);
  document.documentElement.dataset.ready = "1";
})();
