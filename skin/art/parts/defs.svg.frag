  <!-- Shared pieces of the mode pictograms (pasted into every tile and empty-list picture). -->
  <filter id='cardShadow' x='-10%' y='-10%' width='120%' height='130%'>
    <feGaussianBlur in='SourceAlpha' stdDeviation='4'/>
    <feOffset dy='2' result='blur'/>
    <feComponentTransfer><feFuncA type='linear' slope='0.10'/></feComponentTransfer>
    <feMerge><feMergeNode/><feMergeNode in='SourceGraphic'/></feMerge>
  </filter>
  <filter id='cardShadowHot' x='-10%' y='-10%' width='120%' height='130%'>
    <feGaussianBlur in='SourceAlpha' stdDeviation='5'/>
    <feOffset dy='4' result='blur'/>
    <feComponentTransfer><feFuncA type='linear' slope='0.20'/></feComponentTransfer>
    <feMerge><feMergeNode/><feMergeNode in='SourceGraphic'/></feMerge>
  </filter>
  <filter id='docShadow' x='-20%' y='-20%' width='140%' height='140%'>
    <feGaussianBlur in='SourceAlpha' stdDeviation='2.5'/>
    <feOffset dy='2'/>
    <feComponentTransfer><feFuncA type='linear' slope='0.12'/></feComponentTransfer>
    <feMerge><feMergeNode/><feMergeNode in='SourceGraphic'/></feMerge>
  </filter>
  <!-- A drawing sheet, 72 x 90 at the origin, folded corner, a few construction lines. -->
  <g id='sheet'>
    <path d='M6 0 H52 L72 20 V84 Q72 90 66 90 H6 Q0 90 0 84 V6 Q0 0 6 0 Z' fill='#FFFFFF' stroke='#D5DBE4' stroke-width='1.5'/>
    <path d='M52 0 V14 Q52 20 58 20 H72' fill='#EEF2F7' stroke='#D5DBE4' stroke-width='1.5' stroke-linejoin='round'/>
    <g fill='none' stroke='#B9C3D1' stroke-width='1.6' stroke-linecap='round'>
      <rect x='11' y='14' width='24' height='20' rx='1.5'/>
      <circle cx='47' cy='37' r='8'/>
      <path d='M11 44 H34 M23 14 V34 M11 24 H35'/>
    </g>
  </g>
  <!-- A picture sheet: landscape in a frame. -->
  <g id='photo'>
    <path d='M6 0 H52 L72 20 V84 Q72 90 66 90 H6 Q0 90 0 84 V6 Q0 0 6 0 Z' fill='#FFFFFF' stroke='#D5DBE4' stroke-width='1.5'/>
    <path d='M52 0 V14 Q52 20 58 20 H72' fill='#EEF2F7' stroke='#D5DBE4' stroke-width='1.5' stroke-linejoin='round'/>
    <rect x='10' y='14' width='48' height='36' rx='4' fill='#E6F6EE'/>
    <circle cx='44' cy='24' r='5' fill='#F5B940'/>
    <path d='M10 46 L24 31 L34 41 L40 36 L58 50 H14 Q10 50 10 46 Z' fill='#2FB36B'/>
  </g>
  <!-- Arrow badges, 36 x 36: one way and both ways. -->
  <g id='arrowOne'>
    <circle cx='18' cy='18' r='18' fill='#347AEB'/>
    <path d='M10 18 H25 M19.5 12 L25.5 18 L19.5 24' fill='none' stroke='#FFFFFF' stroke-width='3' stroke-linecap='round' stroke-linejoin='round'/>
  </g>
  <g id='arrowBoth'>
    <circle cx='18' cy='18' r='18' fill='#347AEB'/>
    <path d='M10 13.5 H25 M21 9.5 L25 13.5 L21 17.5 M26 22.5 H11 M15 18.5 L11 22.5 L15 26.5' fill='none' stroke='#FFFFFF' stroke-width='2.6' stroke-linecap='round' stroke-linejoin='round'/>
  </g>
  <g id='cycle'>
    <circle cx='18' cy='18' r='18' fill='#347AEB'/>
    <path d='M25.5 14 A8.5 8.5 0 0 0 10.5 15 M10.5 22 A8.5 8.5 0 0 0 25.5 21' fill='none' stroke='#FFFFFF' stroke-width='2.6' stroke-linecap='round'/>
    <path d='M26.5 8.5 V14.5 H20.5 M9.5 27.5 V21.5 H15.5' fill='none' stroke='#FFFFFF' stroke-width='2.6' stroke-linecap='round' stroke-linejoin='round'/>
  </g>
