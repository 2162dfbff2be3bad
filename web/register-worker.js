// The site's service worker, registered once the page has loaded so that it
// fetches nothing while the program starts, and not by a page whose program
// could not start (startup.js), which would keep what failed. Added to each
// program's .js by make_site.py.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  addEventListener('load', () => {
    if (window.alakzatStart && window.alakzatStart.failed) return;
    navigator.serviceWorker.register('sw.js').catch(error => console.warn('alakzat: no service worker:', error));
  });
}
