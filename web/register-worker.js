// The site's service worker, registered once the page has loaded so that it
// fetches nothing while the program starts, and on a program's page only
// once the program is ready (startup.js, forms.js): a worker registered
// before a failure would keep what failed, and answer the reload with it.
// Added to each program's .js by make_site.py.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  const register = () =>
    navigator.serviceWorker.register('sw.js').catch(error => console.warn('alakzat: no service worker:', error));
  addEventListener('load', () => {
    const start = window['alakzatStart'];
    if (!start || start['ready']) register();
    else if (!start['failed']) start['whenReady'] = register;
  });
}
