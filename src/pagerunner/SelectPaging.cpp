/*
 * Computes page numbers and top positions with integer arithmetic alone; the caller supplies the
 * current page and the total.
 */
#include "pagerunner/SelectPaging.h"

int SelectPaging::pageOfTop(int g, int perPage, int options, int totalPages) {
    if (perPage <= 0 || g < perPage)
        return 1;
    // With 10 options at 4 per page, top 6 shows the last option, so the answer is page 3 where
    // the division gives 2.
    if (g + perPage == options)
        return totalPages;
    return (g + perPage) / perPage;
}

int SelectPaging::topAfterSwipe(int g, int perPage, int options, int currentPage, int totalPages,
                                bool toLeft) {
    if (perPage <= 0 || options <= 0)
        return 0;
    const int shortPage = options % perPage;
    int t = toLeft ? g + perPage : g - perPage;
    if (t >= options)
        t -= options;
    if (t < 0)
        t = shortPage != 0 ? options - shortPage : options - perPage;
    // In that list, a swipe back from top 6 on page 3 would land on 2; this moves it to 4, where
    // page 2 starts.
    if (t >= 1 && currentPage == totalPages && shortPage != 0)
        t = options - perPage - shortPage;
    // A list shorter than one page can go negative: 3 options at 4 per page give -4 above.
    return t < 0 ? 0 : t;
}
